#pragma once
// Opens a web page in the system browser. Only http and https addresses are
// opened; a headless run (tests, CI, the bot) opens nothing and only counts
// the request, so no page is ever fetched there.
#include <string>

namespace eng {

class ExternalUrl {
 public:
  // True when the browser was asked to open it.
  static bool Open(const std::string& url);
  // The last address asked for (opened or not), for tests and logs.
  static const std::string& LastRequested();
  static int RequestCount();
};

}  // namespace eng
