/*
 * Serves canned answers over HTTP on a loopback address, so that a client can be driven through
 * success and failure. ParseFakeOptions turns flags into options, and Start binds the port and
 * runs the accept loop on its own thread. One handler takes each request: it logs it, waits if
 * asked, and has Answer build the body from the path and the current options. _mutex guards the
 * options and the log, which server threads share with callers; Start and Stop don't take it, so
 * one thread should make those calls.
 */
#include "tools/realnamefake/FakeRealNameService.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

namespace realnamefake {
namespace {

constexpr const char* C_Auth = "/larch/notoken/realname/auth";
constexpr const char* C_Status = "/larch/notoken/realname/auth/status";
constexpr const char* C_Holiday = "/larch/notoken/realname/holiday/check";
constexpr const char* C_Time = "/tavro-sdk/api/v1/time";
constexpr const char* C_Garbage = "<html><body>502 gateway</body></html>";

bool OneOf(const std::string& v, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (v == a) return true;
  return false;
}

// "YYYY-MM-DD HH:MM" in the local zone, or a count of milliseconds.
bool TimeMillis(const std::string& when, long long& ms) {
  if (when == "now") {
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
             .count();
    return true;
  }
  // Zeroed because the scan below doesn't fill the seconds.
  std::tm tm{};
  // All five fields must match. A plain count such as "5000" fills only the first, so it falls
  // through to strtoll.
  if (std::sscanf(when.c_str(), "%d-%d-%d %d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min) ==
      5) {
    // tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    ms = static_cast<long long>(std::mktime(&tm)) * 1000;
    return true;
  }
  char* end = nullptr;
  ms = std::strtoll(when.c_str(), &end, 10);
  // Empty text would also leave end at the terminator, so it is ruled out separately; "12x" fails
  // because end stops at the x.
  return !when.empty() && *end == '\0';
}

// Compares text only and resolves no names, so other spellings of a loopback address are refused.
bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

}  // namespace

bool ParseFakeOptions(const std::vector<std::string>& args, FakeRealNameOptions& o, std::string& host, int& port,
                      std::string& error) {
  // Flags are applied as they are read: a later one overrides an earlier one, and on failure those
  // already applied stay in the outputs.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and advances i, so the loop doesn't read the
    // value as a flag.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--adult") {
      o.Age = 30;
    } else if (a == "--minor") {
      o.Age = 15;
    } else if (a == "--age" || a == "--port" || a == "--slow") {
      if (!value(v)) return false;
      char* end = nullptr;
      // Parsed as a double so that --slow accepts fractions; --age and --port drop theirs, so 17.9
      // becomes 17.
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || d < 0) {
        error = a + " takes a non-negative number, not '" + v + "'";
        return false;
      }
      if (a == "--age") o.Age = static_cast<int>(d);
      else if (a == "--port") port = static_cast<int>(d);
      else o.SlowSeconds = d;
    } else if (a == "--auth" || a == "--status" || a == "--holiday") {
      if (!value(v)) return false;
      bool ok = a == "--auth"     ? OneOf(v, {"ok", "busy", "wrong", "empty", "garbage", "error"})
                : a == "--status" ? OneOf(v, {"ok", "empty", "garbage", "error"})
                                  : OneOf(v, {"legal", "illegal", "empty", "garbage", "error"});
      if (!ok) {
        error = a + ": unknown answer '" + v + "'";
        return false;
      }
      (a == "--auth" ? o.Auth : a == "--status" ? o.Status : o.Holiday) = v;
    } else if (a == "--time") {
      if (!value(v)) return false;
      long long ms;
      // ms is only a probe here. The text itself is stored, so "now" is worked out afresh for each
      // request.
      if (!OneOf(v, {"empty", "garbage", "error"}) && !TimeMillis(v, ms)) {
        error = "--time takes now, empty, garbage, error, milliseconds or \"YYYY-MM-DD HH:MM\"";
        return false;
      }
      o.Time = v;
    } else if (a == "--host") {
      if (!value(host)) return false;
      if (!IsLoopback(host)) {
        error = "--host must be a loopback address (127.0.0.1 or ::1)";
        return false;
      }
    } else {
      error = "unknown flag " + a;
      return false;
    }
  }
  return true;
}

FakeRealNameService::FakeRealNameService(FakeRealNameOptions options) : _options(std::move(options)) {}

// Destroying a std::thread that is still joinable would terminate the program, so the server is
// stopped first.
FakeRealNameService::~FakeRealNameService() { Stop(); }

bool FakeRealNameService::Start(const std::string& host, int port) {
  if (_server || !IsLoopback(host)) return false;
  // A numeric address makes the bound address and BaseUrl agree, however the machine resolves
  // localhost.
  _host = host == "localhost" ? "127.0.0.1" : host;
  _server = std::make_unique<httplib::Server>();
  // One request per connection, so an idle client doesn't keep a server thread occupied.
  _server->set_keep_alive_max_count(1);
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    FakeRequest r{req.method, req.path, req.get_header_value("Content-Type"), req.body};
    double slow;
    {
      // The lock ends before the sleep, so a slow answer doesn't block other requests or callers.
      // The request is already in the log while its answer is pending.
      std::lock_guard lock(_mutex);
      _requests.push_back(r);
      slow = _options.SlowSeconds;
    }
    if (slow > 0) std::this_thread::sleep_for(std::chrono::duration<double>(slow));
    int status = 200;
    // Answer reads the options after the wait, so a SetOptions call made during it still changes
    // this reply.
    std::string body = Answer(r, status);
    res.status = status;
    res.set_content(body, "application/json;charset=utf-8");
  };
  for (const char* p : {C_Auth, C_Status, C_Holiday}) _server->Post(p, handle);
  _server->Get(C_Time, handle);
  // Both branches end in the bound port or a negative number, so one test below covers either
  // failure.
  _port = port == 0 ? _server->bind_to_any_port(_host) : (_server->bind_to_port(_host, port) ? port : -1);
  if (_port <= 0) {
    // Dropping the server lets Start be called again after a failed bind.
    _server.reset();
    _port = 0;
    return false;
  }
  _thread = std::thread([this] { _server->listen_after_bind(); });
  // stop() does nothing until the accept loop runs, so wait for it.
  for (int i = 0; i < 2000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void FakeRealNameService::Stop() {
  if (!_server) return;
  // The order matters: the thread uses _server until it is joined, so the server may only be
  // destroyed after that.
  _server->stop();
  if (_thread.joinable()) _thread.join();
  _server.reset();
}

std::string FakeRealNameService::BaseUrl() const {
  return _host.find(':') != std::string::npos ? "http://[" + _host + "]:" + std::to_string(_port)
                                              : "http://" + _host + ":" + std::to_string(_port);
}

void FakeRealNameService::SetOptions(const FakeRealNameOptions& options) {
  std::lock_guard lock(_mutex);
  _options = options;
}

std::vector<FakeRequest> FakeRealNameService::Requests() const {
  // Returns a copy, which the caller can walk while new requests are being logged.
  std::lock_guard lock(_mutex);
  return _requests;
}

int FakeRealNameService::RequestCount(const std::string& path) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const auto& r : _requests) n += r.Path == path;
  return n;
}

void FakeRealNameService::ClearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

std::string FakeRealNameService::Answer(const FakeRequest& r, int& status) {
  FakeRealNameOptions o;
  {
    std::lock_guard lock(_mutex);
    // Works on a copy so the lock isn't held while the reply is built; mode below refers into this
    // copy.
    o = _options;
  }
  const std::string& mode = r.Path == C_Auth ? o.Auth : r.Path == C_Status ? o.Status
                                                    : r.Path == C_Holiday ? o.Holiday
                                                                          : o.Time;
  // "error" changes the HTTP status, while "empty" and "garbage" keep 200 with a body that isn't
  // JSON.
  if (mode == "error") {
    status = 500;
    return "";
  }
  if (mode == "empty") return "";
  if (mode == "garbage") return C_Garbage;
  // The ordered type writes members in the order they are listed.
  nlohmann::ordered_json j;
  if (r.Path == C_Auth) {
    // With exceptions turned off, a malformed body gives a value that is not an object. text()
    // then returns "" and the reply is code 112001, even in "ok" mode.
    auto body = nlohmann::json::parse(r.Body, nullptr, false);
    auto text = [&](const char* k) {
      return body.is_object() && body.contains(k) && body[k].is_string() ? body[k].get<std::string>() : "";
    };
    if (mode == "busy") {
      j = {{"code", 112008}, {"msg", "service busy"}};
    } else if (mode == "wrong" || text("idname").empty() || text("idcard").empty()) {
      j = {{"code", 112001}, {"msg", "identity does not match"}};
    } else {
      j = {{"code", 0}, {"msg", "ok"}};
    }
  } else if (r.Path == C_Status) {
    j = {{"code", 0}, {"msg", "ok"}, {"obj", {{"authed", true}, {"forced", false}, {"age", o.Age}}}};
  } else if (r.Path == C_Holiday) {
    j = {{"code", 0}, {"msg", "ok"}, {"obj", {{"is_legal", mode == "legal"}}}};
  } else {
    long long ms = 0;
    TimeMillis(mode, ms);
    // The time goes out as a JSON string of milliseconds, not as a number.
    j = {{"code", 0}, {"msg", "ok"}, {"time", std::to_string(ms)}};
  }
  return j.dump();
}

}  // namespace realnamefake
