// https against a loopback TLS server whose certificate was made for this
// test: refused unless the certificate is trusted and names the host.
#include <gtest/gtest.h>

#include "SelfSignedCert.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"
#include "support/TestEnv.h"

namespace {

using eng::HttpClient;
using eng::HttpError;
using eng::HttpRequest;

TEST(HttpsVerificationTest, SelfSignedAndWrongHostAreRefused) {
  auto cert = dbtest::MakeSelfSignedCert(dbtest::TempDir("tls"), "localhost");
  ASSERT_FALSE(cert.CertFile.empty());
  dbtest::LoopbackServer<httplib::SSLServer> server(cert.CertFile.c_str(), cert.KeyFile.c_str());
  ASSERT_TRUE(server.Server.is_valid());
  server.Server.Get("/v1/now", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"CurrentTime":1704067200})", "application/json");
  });
  ASSERT_TRUE(server.Start());

  struct Case {
    const char* Host;
    bool TrustCert;
    HttpError Expected;
  };
  const Case cases[] = {
      {"localhost", false, HttpError::Tls},  // self-signed, not in the system's trust store
      {"127.0.0.1", true, HttpError::Tls},   // trusted, but made for another name
      {"localhost", true, HttpError::None},  // trusted and naming the host
  };
  for (const auto& c : cases) {
    HttpRequest req = HttpRequest::Get(server.Url("/v1/now", "https", c.Host));
    req.TimeoutMs = 5000;
    if (c.TrustCert) req.CaFile = cert.CertFile;
    auto r = HttpClient::Send(req);
    EXPECT_EQ(r.Error, c.Expected) << c.Host << " trusted=" << c.TrustCert << ": " << r.ErrorText;
    if (c.Expected == HttpError::None) {
      EXPECT_EQ(r.Status, 200);
      EXPECT_EQ(r.Body, R"({"CurrentTime":1704067200})");
    } else {
      EXPECT_TRUE(r.Body.empty());
    }
  }
}

}  // namespace
