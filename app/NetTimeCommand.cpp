// duckbrawl nettime: the boot's network time synchronisation, run once, and
// its outcome as one JSON line on stdout. A failed synchronisation is an
// answer too (source "device"), not an error of the command.
#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "engine/core/Json.h"
#include "game/nettime/NTPMgr.h"

namespace {

int RunNetTime(const app::AppOptions& in) {
  app::AppOptions o = in;
  o.Headless = true;
  if (o.Positional.size() != 1) {
    std::fprintf(stderr, "duckbrawl nettime takes no arguments besides its flags\n");
    app::PrintUsage(stderr);
    return 2;
  }
  const std::string ntp = o.Value("--ntp");
  std::string host;
  int port = 0;
  if (o.Has("--ntp") && !game::NTPSynchronizer::ParseServer(ntp, host, port)) {
    std::fprintf(stderr, "duckbrawl nettime: --ntp takes HOST or HOST:PORT, not '%s'\n", ntp.c_str());
    return 2;
  }
  if (!app::StartEngine(o)) return 1;
  if (o.Has("--ntp")) game::NTPSynchronizer::S_TimeServerUrl = ntp;
  if (o.Has("--http")) game::NTPMgr::S_TimeBaseUrl = o.Value("--http");
  game::NTPMgr* mgr = game::NTPMgr::Instance();
  mgr->DoSyncSessionDirect(nullptr);
  eng::OrderedJson line;
  line["nettime"]["source"] = game::NTPSyncSourceName(mgr->TimeSource());
  line["nettime"]["unix"] = mgr->GetCurNTPTimeStampSec();
  std::cout << line.dump() << std::endl;
  app::StopEngine(o);
  return 0;
}

const bool S_NetTimeCommandRegistered = [] {
  app::AddCommand("nettime", {"--ntp", "--http"}, RunNetTime, "nettime [--ntp HOST[:PORT]] [--http BASE_URL] [--data-dir DIR]");
  return true;
}();

}  // namespace
