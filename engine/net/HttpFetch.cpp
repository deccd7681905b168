/*
 * Sends a request through Emscripten's synchronous fetch, turns the result into an HttpResponse,
 * and splits URLs with the browser's own parser. Send first refuses the page's thread and a raised
 * cancel flag, then fills the fetch attributes with pointers into locals that must live until the
 * blocking call returns. Status, body and headers are copied out before the fetch is closed.
 */
#ifdef __EMSCRIPTEN__
#include "engine/net/HttpFetch.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// Writes "scheme\nhost" into a buffer the caller frees, or 0 when the
// browser cannot parse the URL.
EM_JS(char*, db_web_parse_url, (const char* url), {
  try {
    var u = new URL(UTF8ToString(url));
    var text = u.protocol.replace(/:$/, "") + "\n" + u.hostname;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  } catch (e) {
    return 0;
  }
});

}  // namespace

// The text is copied and freed before it is split. A URL without a host, such as "data:,x", parses
// but returns false, with scheme already overwritten.
bool HttpFetch::ParseUrl(const std::string& url, std::string& scheme, std::string& host) {
  char* text = db_web_parse_url(url.c_str());
  if (!text) return false;
  std::string both(text);
  std::free(text);
  auto nl = both.find('\n');
  if (nl == std::string::npos) return false;
  scheme = both.substr(0, nl);
  host = both.substr(nl + 1);
  return !host.empty();
}

HttpResponse HttpFetch::Send(const HttpRequest& request) {
  HttpResponse r;
  if (emscripten_is_main_browser_thread()) {
    r.Error = HttpError::Transfer;
    r.ErrorText = "a blocking request cannot run on the page's thread";
    return r;
  }
  // A synchronous fetch runs to its end: the cancel flag is read before it.
  if (request.Cancel && request.Cancel->load(std::memory_order_acquire)) {
    r.Error = HttpError::Cancelled;
    r.ErrorText = "cancelled";
    return r;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // The init call zeroed the struct, so copying at most size - 1 bytes leaves a terminator.
  std::strncpy(attr.requestMethod, request.Method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(request.TimeoutMs);
  // All strings are stored before the first c_str() is taken: growing this vector moves its
  // strings and could leave earlier pointers dangling. The fetch reads name, value, name, value up
  // to a closing null.
  std::vector<std::string> owned;
  for (const auto& [k, v] : request.Headers) {
    owned.push_back(k);
    owned.push_back(v);
  }
  std::vector<const char*> headers;
  for (const auto& s : owned) headers.push_back(s.c_str());
  headers.push_back(nullptr);
  attr.requestHeaders = headers.data();
  if (request.Method == "POST" || !request.Body.empty()) {
    attr.requestData = request.Body.data();
    attr.requestDataSize = request.Body.size();
  }
  emscripten_fetch_t* f = emscripten_fetch(&attr, request.Url.c_str());
  if (!f) {
    r.Error = HttpError::Transfer;
    r.ErrorText = "cannot start the request";
    return r;
  }
  r.Status = f->status;
  if (f->status == 0) {
    // No answer: the browser does not say whether it timed out, could not
    // connect or refused the certificate.
    r.Error = HttpError::Connect;
    r.ErrorText = "no response (connection, certificate or time-out)";
  } else if (static_cast<size_t>(f->numBytes) > request.MaxBodyBytes) {
    // Status stays set in this case, while Body and Headers stay empty.
    r.Error = HttpError::BodyTooLarge;
    r.ErrorText = "response body over " + std::to_string(request.MaxBodyBytes) + " bytes";
  } else {
    r.Body.assign(f->data, static_cast<size_t>(f->numBytes));
    size_t n = emscripten_fetch_get_response_headers_length(f);
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), n + 1);
    raw.resize(n);
    size_t at = 0;
    while (at < raw.size()) {
      size_t end = raw.find("\r\n", at);
      if (end == std::string::npos) end = raw.size();
      std::string line = raw.substr(at, end - at);
      // Steps over the CRLF; after an unterminated last line this passes raw.size() and ends the
      // loop.
      at = end + 2;
      auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string value = line.substr(colon + 1);
      size_t b = value.find_first_not_of(" \t");
      r.Headers.emplace_back(line.substr(0, colon), b == std::string::npos ? "" : value.substr(b));
    }
  }
  emscripten_fetch_close(f);
  return r;
}

}  // namespace eng
#endif
