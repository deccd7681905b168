#pragma once
// HttpClient in the browser: Emscripten's fetch (the browser's XMLHttpRequest),
// run synchronously on HttpClient's worker threads. The browser verifies
// https itself; HttpClient::Check has already applied the same rules as on
// the desktop. Differences the browser imposes: redirects are followed, the
// Cookie and User-Agent headers are the browser's, a body over the cap is
// refused after it arrived, and a cancel is seen only before the request.
#include <string>

#include "engine/net/HttpClient.h"

namespace eng {

class HttpFetch {
 public:
  // Blocks a worker thread; on the page's own thread it fails at once, as a
  // page may never block.
  static HttpResponse Send(const HttpRequest& request);
  // The scheme and host as the browser's URL parser reads them.
  static bool ParseUrl(const std::string& url, std::string& scheme, std::string& host);
};

}  // namespace eng
