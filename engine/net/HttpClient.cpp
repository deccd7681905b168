/*
 * Checks and sends HTTP requests, through libcurl natively and through HttpFetch in the browser.
 * Send blocks its caller: it runs Check, sets up one curl handle, lets Perform drive it while
 * OnHeader and OnBody fill the response, and has Classify turn curl's result into an HttpError.
 * The asynchronous calls run the same Send on a detached thread and differ only in where the
 * handler runs. Those threads share one counter, which WaitIdle and the end of the process wait
 * on.
 */
#include "engine/net/HttpClient.h"

#ifdef __EMSCRIPTEN__
#include "engine/net/HttpFetch.h"
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/NetAddress.h"

namespace eng {
namespace {

// curl's global set-up has to come before its other calls, and requests may start on several
// threads at once, hence call_once. Check and StartWorker both call this, so neither depends on
// the other having run.
void GlobalInit() {
#ifndef __EMSCRIPTEN__
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#endif
}

// Background requests: a count of running workers, so that waiting (and the
// end of the process) can join them.
struct Workers {
  std::mutex Mutex;
  std::condition_variable Idle;
  int Running = 0;
  // Workers are detached but still use this object, so its destruction at process exit blocks
  // until the last one has counted itself out.
  ~Workers() {
    std::unique_lock lock(Mutex);
    Idle.wait(lock, [&] { return Running == 0; });
  }
};
Workers& W() {
  static Workers w;
  return w;
}

// The unsigned char parameter matters: tolower on a negative char, such as a UTF-8 byte, is
// undefined.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A CR or LF would end a header line early and start another one; a NUL would cut the text short
// where it is passed on as a C string.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n", 0) != std::string::npos || s.find('\0') != std::string::npos; }

bool IsLoopbackHost(std::string host) {
  // URL hosts carry IPv6 addresses in brackets: "[::1]" becomes "::1" before it is parsed as an
  // address.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (Lower(host) == "localhost") return true;
  auto a = NetAddress::Parse(host);
  return a && a->IsLoopback();
}

struct UrlParts {
  std::string Scheme, Host;
};

bool ParseUrl(const std::string& url, UrlParts& out) {
#ifdef __EMSCRIPTEN__
  // The browser's own parser: the one its fetch will read the URL with.
  if (!HttpFetch::ParseUrl(url, out.Scheme, out.Host)) return false;
  out.Scheme = Lower(out.Scheme);
  return true;
#else
  // The library that sends the request also splits its URL here, so Check judges the same host
  // that curl will contact. With flags 0 no scheme is guessed: "example.com/x" fails. The out
  // parameter is written only when both parts were read, and curl_free accepts the pointers that
  // stayed null.
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* scheme = nullptr;
  char* host = nullptr;
  ok = ok && curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
  ok = ok && curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    out.Scheme = Lower(scheme);
    out.Host = host;
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  return ok;
#endif
}

#ifndef __EMSCRIPTEN__
struct Transfer {
  HttpResponse* Response;
  size_t Limit;
  // Tells OnBody's own abort from other write failures, since curl reports both as
  // CURLE_WRITE_ERROR.
  bool TooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Tested before appending, so Body never grows past Limit: with Limit 10 and 8 bytes held, a
  // chunk of 3 is refused whole.
  if (t->Response->Body.size() + n > t->Limit) {
    t->TooLarge = true;
    return 0;  // aborts the transfer
  }
  t->Response->Body.append(data, n);
  return n;
}

// curl passes one complete header line per call. Only the first colon splits it, so "X: a:b" is
// stored as "X" and "a:b"; the blank line that ends the headers has no colon and is dropped. Names
// keep their case, which HttpResponse::Header ignores when it looks them up.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    t->Response->Headers.clear();  // a new response (after 100 Continue)
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string value = line.substr(colon + 1);
    size_t b = value.find_first_not_of(" \t");
    t->Response->Headers.emplace_back(line.substr(0, colon), b == std::string::npos ? "" : value.substr(b));
  }
  return n;
}

HttpError Classify(CURLcode rc, bool tooLarge) {
  switch (rc) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpError::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return HttpError::Tls;
    // Raised when the server declares a length over the limit; a body of undeclared length is
    // stopped by OnBody and arrives as the write error below.
    case CURLE_FILESIZE_EXCEEDED: return HttpError::BodyTooLarge;
    case CURLE_WRITE_ERROR: return tooLarge ? HttpError::BodyTooLarge : HttpError::Transfer;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpError::InvalidRequest;
    default: return HttpError::Transfer;
  }
}

// curl_easy_perform, but looking at the cancel flag every 50 ms.
CURLcode Perform(CURL* c, const std::atomic<bool>* cancel, bool& cancelled) {
  cancelled = false;
  // Without a flag to watch, the plain blocking call does; the multi interface is needed only to
  // get control back between steps.
  if (!cancel) return curl_easy_perform(c);
  std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), curl_multi_cleanup);
  if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_OK;
  for (int running = 1; running;) {
    // Looked at before the first step too, so a request cancelled in advance sends nothing.
    if (cancel->load(std::memory_order_acquire)) {
      cancelled = true;
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    // Returns early when a socket has activity, so 50 ms bounds the delay in noticing a cancel and
    // does not slow the transfer.
    if (running) curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  int left = 0;
  // curl_multi_perform reports only trouble with the multi handle; the transfer's own result comes
  // in this message.
  while (CURLMsg* m = curl_multi_info_read(multi.get(), &left))
    if (m->msg == CURLMSG_DONE && !cancelled) result = m->data.result;
  // The easy handle belongs to Send and must be detached before the multi handle is cleaned up on
  // return.
  curl_multi_remove_handle(multi.get(), c);
  return result;
}

#endif

HttpResponse Failed(HttpError e, std::string why) {
  HttpResponse r;
  r.Error = e;
  r.ErrorText = std::move(why);
  return r;
}

void StartWorker(HttpRequest request, HttpClient::Handler done, bool toMainThread) {
  GlobalInit();
  {
    std::lock_guard lock(W().Mutex);
    // Counted before the thread exists, so a WaitIdle right after SendAsync already sees this
    // request.
    ++W().Running;
  }
  std::thread([request = std::move(request), done = std::move(done), toMainThread] {
    HttpResponse r = HttpClient::Send(request);
    if (done) {
      // A posted handler is not covered by the counter: Running may reach 0 before it has run. A
      // handler called directly here finishes first, and must not call WaitIdle, which would wait
      // for its own worker.
      if (toMainThread)
        MainThreadQueue::Post([done, r = std::move(r)] { done(r); });
      else
        done(r);
    }
    std::lock_guard lock(W().Mutex);
    // Notifying under the lock keeps ~Workers from destroying the condition variable while it is
    // still in use here.
    if (--W().Running == 0) W().Idle.notify_all();
  }).detach();
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest r;
  r.Url = std::move(url);
  return r;
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json) {
  HttpRequest r;
  r.Method = "POST";
  r.Url = std::move(url);
  r.Body = std::move(json);
  r.Headers.emplace_back("Content-Type", "application/json; charset=utf-8");
  return r;
}

std::string HttpResponse::Header(const std::string& name) const {
  std::string want = Lower(name);
  // The first match wins when a header is repeated, and a missing header looks the same as an
  // empty one.
  for (const auto& [k, v] : Headers)
    if (Lower(k) == want) return v;
  return {};
}

// Returns the first rule broken, leaving why untouched on success; why may be null. Methods are
// compared exactly, so "get" is refused. https passes for any host, http only for loopback.
HttpError HttpClient::Check(const HttpRequest& request, std::string* why) {
  auto fail = [&](HttpError e, std::string text) {
    if (why) *why = std::move(text);
    return e;
  };
  if (request.Method != "GET" && request.Method != "POST")
    return fail(HttpError::InvalidRequest, "unsupported method '" + request.Method + "'");
  if (HasLineBreak(request.Url) || HasLineBreak(request.UserAgent) || HasLineBreak(request.Cookies))
    return fail(HttpError::InvalidRequest, "line break in the URL, user agent or cookies");
  for (const auto& [k, v] : request.Headers)
    if (k.empty() || HasLineBreak(k) || HasLineBreak(v) || k.find(':') != std::string::npos)
      return fail(HttpError::InvalidRequest, "malformed header '" + k + "'");
  // curl reads a time-out of 0 as no limit, which could keep a worker, and with it WaitIdle,
  // blocked forever.
  if (request.TimeoutMs <= 0) return fail(HttpError::InvalidRequest, "a request needs a time-out");
  GlobalInit();
  UrlParts parts;
  if (!ParseUrl(request.Url, parts)) return fail(HttpError::InvalidRequest, "malformed URL '" + request.Url + "'");
  if (parts.Scheme == "https") return HttpError::None;
  if (parts.Scheme != "http") return fail(HttpError::InvalidRequest, "unsupported scheme '" + parts.Scheme + "'");
  if (!IsLoopbackHost(parts.Host))
    return fail(HttpError::InsecureUrl, "plain http is only allowed to loopback, not to '" + parts.Host + "'");
  return HttpError::None;
}

HttpResponse HttpClient::Send(const HttpRequest& request) {
  std::string why;
  if (HttpError e = Check(request, &why); e != HttpError::None) return Failed(e, why);
#ifdef __EMSCRIPTEN__
  return HttpFetch::Send(request);
#else
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return Failed(HttpError::Transfer, "cannot create a request");
  CURL* c = curl.get();
  HttpResponse response;
  Transfer transfer{&response, request.MaxBodyBytes};
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Check has approved only this URL, not where a redirect leads. A 3xx answer therefore comes
  // back as an ordinary response.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for time-outs, which is needed because Send runs on several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.CaFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.CaFile.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.TimeoutMs));
  // A connect limit of 0 or less falls back to the whole time-out: 0 with TimeoutMs 5000 gives
  // 5000.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.ConnectTimeoutMs > 0 ? request.ConnectTimeoutMs : request.TimeoutMs));
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBodyBytes));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  if (request.Http10) curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  if (!request.UserAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.UserAgent.c_str());
  if (!request.Cookies.empty()) curl_easy_setopt(c, CURLOPT_COOKIE, request.Cookies.c_str());
  UrlParts parts;
  ParseUrl(request.Url, parts);
  // A proxy would carry loopback traffic off the machine.
  if (parts.Scheme == "http") curl_easy_setopt(c, CURLOPT_PROXY, "");
  const bool sendsBody = request.Method == "POST" || !request.Body.empty();
  if (request.Method == "POST") curl_easy_setopt(c, CURLOPT_POST, 1L);
  // Some services read a GET's parameters from a body; it goes as a GET.
  else if (sendsBody) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "GET");
  if (sendsBody) {
    // curl keeps this pointer without copying, so request must outlive Perform. The explicit size
    // lets a body contain NUL bytes. Setting the fields also switches curl to POST, which is why a
    // GET with a body names its method above.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.Body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  }
  curl_slist* headers = nullptr;
  for (const auto& [k, v] : request.Headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
  // A name with nothing after the colon removes curl's own Expect header, so a larger body is not
  // held back waiting for 100 Continue.
  if (sendsBody) headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

  bool cancelled = false;
  CURLcode rc = Perform(c, request.Cancel, cancelled);
  // curl does not copy the list, so it can be freed only once the transfer is over.
  curl_slist_free_all(headers);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.Status = static_cast<int>(status);
  // An HTTP status is not an error here: a 404 gives Status 404 and HttpError::None. Status stays
  // 0 when no response arrived.
  response.Error = cancelled ? HttpError::Cancelled : Classify(rc, transfer.TooLarge);
  if (response.Error != HttpError::None) {
    response.ErrorText = cancelled ? "cancelled"
                         : response.Error == HttpError::BodyTooLarge
                             ? "response body over " + std::to_string(request.MaxBodyBytes) + " bytes"
                             : (errorText[0] ? errorText : curl_easy_strerror(rc));
    // A partial body is dropped so it cannot pass for a whole one; Status and the headers received
    // so far remain.
    response.Body.clear();
  }
  return response;
#endif
}

void HttpClient::SendAsync(HttpRequest request, Handler onMainThread) {
  StartWorker(std::move(request), std::move(onMainThread), true);
}

void HttpClient::SendInBackground(HttpRequest request, Handler onWorker) {
  StartWorker(std::move(request), std::move(onWorker), false);
}

int HttpClient::InFlight() {
  std::lock_guard lock(W().Mutex);
  return W().Running;
}

// Waits for both kinds of request, including those started by other threads during the wait.
void HttpClient::WaitIdle() {
  std::unique_lock lock(W().Mutex);
  W().Idle.wait(lock, [] { return W().Running == 0; });
}

}  // namespace eng
