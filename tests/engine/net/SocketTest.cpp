/*
 * Checks name resolution, address parsing, UDP sockets and the random source using only this
 * machine. The socket tests bind to port 0 so that the system picks a free port, then read the
 * real one back with LocalAddress and connect a client to it. Receive timeouts keep a missing
 * reply from hanging the client, and the tests tell a timeout from a refused port.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/net/Dns.h"
#include "engine/net/SecureRandom.h"
#include "engine/net/UdpSocket.h"

namespace {

using eng::AddressFamily;
using eng::Dns;
using eng::NetAddress;
using eng::UdpSocket;

TEST(DnsTest, ResolvesLoopbackNamesAndNumbers) {
  auto local = Dns::Resolve("localhost", AddressFamily::IPv4);
  ASSERT_TRUE(local.Ok()) << local.Error;
  EXPECT_TRUE(std::all_of(local.Addresses.begin(), local.Addresses.end(), [](auto& a) { return a.IsLoopback(); }));
  auto numeric = Dns::Resolve("127.0.0.1");
  ASSERT_TRUE(numeric.Ok()) << numeric.Error;
  EXPECT_EQ(numeric.Addresses[0].Ip(), "127.0.0.1");
  auto v6 = Dns::Resolve("::1");
  ASSERT_TRUE(v6.Ok()) << v6.Error;
  EXPECT_EQ(v6.Addresses[0].Family(), AddressFamily::IPv6);
}

TEST(DnsTest, MalformedNamesAreRefusedWithoutAsking) {
  // The last two names are one over the DNS limits of 253 characters for a name and 63 for a
  // label. The error text shows they were turned down for their form, not after a failed lookup.
  const std::vector<std::string> names = {"",          "a..b", ".lead", "has space", "semi;colon", "x/y",
                                         std::string(254, 'a'), std::string(64, 'b') + ".com"};
  for (const auto& name : names) {
    auto r = Dns::Resolve(name);
    EXPECT_FALSE(r.Ok()) << name;
    EXPECT_NE(r.Error.find("invalid host name"), std::string::npos) << name;
  }
}

TEST(NetAddressTest, LoopbackRanges) {
  struct Case {
    const char* Ip;
    bool Loopback;
  };
  for (const auto& c : {Case{"127.0.0.1", true}, Case{"127.255.3.4", true}, Case{"::1", true},
                        Case{"128.0.0.1", false}, Case{"10.0.0.1", false}, Case{"::ffff:8.8.8.8", false}}) {
    auto a = NetAddress::Parse(c.Ip, 123);
    ASSERT_TRUE(a) << c.Ip;
    EXPECT_EQ(a->IsLoopback(), c.Loopback) << c.Ip;
    EXPECT_EQ(a->Port(), 123);
  }
  // Parse takes numeric addresses only; names are for Dns::Resolve.
  EXPECT_FALSE(NetAddress::Parse("localhost"));
}

TEST(UdpSocketTest, ConnectedClientExchangesDatagramsWithABoundServer) {
  UdpSocket server;
  ASSERT_TRUE(server.Bind(*NetAddress::Parse("127.0.0.1", 0))) << server.LastError();
  auto at = server.LocalAddress();
  ASSERT_TRUE(at);
  ASSERT_NE(at->Port(), 0);

  UdpSocket client;
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(client.Connect(*at)) << client.LastError();
  ASSERT_TRUE(client.SetReceiveTimeout(2000));
  ASSERT_EQ(client.Send("ping", 4), 4) << client.LastError();

  std::array<char, 16> buf{};
  NetAddress from;
  ASSERT_EQ(server.ReceiveFrom(buf.data(), buf.size(), from), 4);
  EXPECT_EQ(std::string(buf.data(), 4), "ping");
  // The client sent without binding, so the server learns its port only from the sender address
  // filled in by ReceiveFrom.
  ASSERT_EQ(server.SendTo("pong!", 5, from), 5);
  buf.fill(0);
  EXPECT_EQ(client.Receive(buf.data(), buf.size()), 5);
  EXPECT_EQ(std::string(buf.data(), 5), "pong!");
}

TEST(UdpSocketTest, ReceiveTimesOutWhenNobodyAnswers) {
  // Stays bound but unread: the datagram is accepted by the system, no error comes back and the
  // client can only time out.
  UdpSocket silent;
  ASSERT_TRUE(silent.Bind(*NetAddress::Parse("127.0.0.1", 0)));
  UdpSocket client;
  ASSERT_TRUE(client.Connect(*silent.LocalAddress()));
  ASSERT_TRUE(client.SetReceiveTimeout(100));
  ASSERT_EQ(client.Send("x", 1), 1);
  char b[8];
  EXPECT_EQ(client.Receive(b, sizeof b), -1);
  EXPECT_TRUE(client.TimedOut()) << client.LastError();
}

TEST(UdpSocketTest, ClosedPortReportsAnErrorNotATimeOut) {
  NetAddress closed;
  {
    UdpSocket probe;
    ASSERT_TRUE(probe.Bind(*NetAddress::Parse("127.0.0.1", 0)));
    closed = *probe.LocalAddress();
  }
  UdpSocket client;
  ASSERT_TRUE(client.Connect(closed));
  ASSERT_TRUE(client.SetReceiveTimeout(2000));
  // Sending to a closed port can succeed; the refusal comes back later and, as the socket is
  // connected, surfaces in Receive.
  client.Send("x", 1);
  char b[8];
  EXPECT_EQ(client.Receive(b, sizeof b), -1);
  EXPECT_FALSE(client.TimedOut());
  EXPECT_FALSE(client.LastError().empty());
}

TEST(SecureRandomTest, FillsWholeBuffersWithUnrepeatedBytes) {
  std::vector<unsigned char> a(1 << 16), b(1 << 16);
  ASSERT_TRUE(eng::SecureRandom::Fill(a.data(), a.size()));
  ASSERT_TRUE(eng::SecureRandom::Fill(b.data(), b.size()));
  EXPECT_NE(a, b);
  // Every byte value turns up in 64 KiB of uniform bytes; a partial fill
  // leaves a run of zeros at the end.
  std::array<int, 256> seen{};
  // 65536 bytes give each value 256 hits on average, so a value with none points to a broken fill
  // rather than bad luck.
  for (unsigned char c : a) ++seen[c];
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 0; }));
  EXPECT_FALSE(std::all_of(a.end() - 64, a.end(), [](unsigned char c) { return c == 0; }));
  auto x = eng::SecureRandom::UInt64(), y = eng::SecureRandom::UInt64();
  ASSERT_TRUE(x && y);
  EXPECT_NE(*x, *y);
}

}  // namespace
