// realnamefake: the real-name service stand-in for trying the game's check
// by hand. Prints the address to put into the game's settings, then serves
// until interrupted.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

#include "tools/realnamefake/FakeRealNameService.h"

namespace {

constexpr const char* C_Usage =
    "usage: realnamefake [--host 127.0.0.1|::1] [--port N] [--adult|--minor|--age N]\n"
    "                    [--auth ok|busy|wrong|empty|garbage|error]\n"
    "                    [--status ok|empty|garbage|error]\n"
    "                    [--holiday legal|illegal|empty|garbage|error]\n"
    "                    [--time now|empty|garbage|error|MILLISECONDS|\"YYYY-MM-DD HH:MM\"]\n"
    "                    [--slow SECONDS]\n";

// Set by SIGINT/SIGTERM; the main thread then stops the server (a handler
// must not join threads).
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  realnamefake::FakeRealNameOptions options;
  std::string host = "127.0.0.1", error;
  int port = 18080;
  if (!realnamefake::ParseFakeOptions(args, options, host, port, error)) {
    std::fprintf(stderr, "realnamefake: %s\n%s", error.c_str(), C_Usage);
    return 2;
  }
  realnamefake::FakeRealNameService service(options);
  if (!service.Start(host, port)) {
    std::fprintf(stderr, "realnamefake: cannot listen on %s port %d\n", host.c_str(), port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("realnamefake: listening on %s\n", service.BaseUrl().c_str());
  std::printf("  duckbrawl --config IsAntiAdd=true --config RealNameBaseUrl=%s --config RealNameTimeBaseUrl=%s\n",
              service.BaseUrl().c_str(), service.BaseUrl().c_str());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  service.Stop();
  return 0;
}
