#pragma once
// HTTP(S) requests on libcurl. https always verifies the server's certificate
// chain and host name; plain http is accepted only for loopback hosts
// (development servers and tests). Redirects are not followed, response
// bodies are capped, and every request has a time-out.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class HttpError {
  None,
  InvalidRequest,  // malformed URL, method or header, or a scheme other than http(s)
  InsecureUrl,     // plain http to a host that is not loopback
  Timeout,
  Connect,         // name resolution or connection failed
  Tls,             // handshake failed, certificate or host name not trusted
  BodyTooLarge,
  Transfer,        // anything else on the wire
  Cancelled,       // the request's Cancel flag was raised
};

struct HttpRequest {
  std::string Method = "GET";  // GET or POST
  std::string Url;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;       // sent with POST, and with a GET when not empty
  std::string UserAgent;  // empty: none sent
  std::string Cookies;    // "name=value; name2=value2", sent as the Cookie header
  int TimeoutMs = 10000;  // whole request
  int ConnectTimeoutMs = 0;  // 0: the whole-request time-out
  size_t MaxBodyBytes = 1 << 20;
  bool Http10 = false;
  // Trust anchors (PEM bundle) used instead of the system's; verification
  // itself cannot be switched off.
  std::string CaFile;
  // When set, raising the flag (from any thread) ends the request within
  // about 50 ms as Cancelled, whatever the time-out: for a process that quits.
  const std::atomic<bool>* Cancel = nullptr;

  static HttpRequest Get(std::string url);
  // POST with the body as "application/json".
  static HttpRequest PostJson(std::string url, std::string json);
};

struct HttpResponse {
  HttpError Error = HttpError::None;
  std::string ErrorText;  // empty when the exchange completed
  int Status = 0;         // 0 when no response arrived
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;  // in arrival order

  // The exchange completed with a 2xx status.
  bool Ok() const { return Error == HttpError::None && Status >= 200 && Status < 300; }
  // First header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const;
};

class HttpClient {
 public:
  using Handler = std::function<void(const HttpResponse&)>;

  // Blocks the calling thread until the response or the time-out.
  static HttpResponse Send(const HttpRequest& request);
  // Runs on a worker thread; the handler runs on the main thread at the start
  // of a later frame (through MainThreadQueue).
  static void SendAsync(HttpRequest request, Handler onMainThread);
  // Runs on a worker thread; the handler (may be empty) runs on that worker.
  static void SendInBackground(HttpRequest request, Handler onWorker);
  // Requests started with SendAsync / SendInBackground still running.
  static int InFlight();
  // Waits for every running request to finish.
  static void WaitIdle();

  // Why the request cannot be sent (the error it would get), or None.
  static HttpError Check(const HttpRequest& request, std::string* why = nullptr);
};

}  // namespace eng
