/*
 * Reads the service's JSON answers with a type check on each member used. A parser first gets the
 * outer object from Object, then picks out its members, and returns nullopt on success or a reason
 * on failure. out is assigned only after the last check, so a refused text leaves the caller's
 * value as it was.
 */
#include "game/compliance/RealNameReplies.h"

#include <limits>

#include "engine/core/Json.h"

namespace game {
namespace {

std::optional<eng::Json> Object(std::string_view text, std::string& why) {
  // The last argument turns parse exceptions off; a syntax error comes back as a discarded value
  // instead.
  auto j = eng::Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  return j;
}

// A whole number that fits an int, or absent.
std::optional<int> Int(const eng::Json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  // Unsigned values need their own test: 18446744073709551615 read as int64_t would become -1 and
  // pass the range check below.
  if (it->is_number_unsigned()) {
    auto u = it->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  auto v = it->get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// A bool member: absent reads as false, another kind is an error.
bool Bool(const eng::Json& o, const char* key, bool& out) {
  auto it = o.find(key);
  // out is not written here, so the caller must have set it to false beforehand; null counts as
  // absent.
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

}  // namespace

std::optional<std::string> ParseAuthReply(std::string_view text, AuthReply& out) {
  std::string why;
  auto j = Object(text, why);
  if (!j) return why;
  auto code = Int(*j, "code");
  if (!code) return "no whole-number \"code\"";
  AuthReply r;
  r.code = *code;
  // The message is optional: when it is absent or not text, msg stays empty and the reply is still
  // accepted.
  if (auto m = j->find("msg"); m != j->end() && m->is_string()) r.msg = m->get<std::string>();
  out = std::move(r);
  return std::nullopt;
}

std::optional<std::string> ParseUserInfo(std::string_view text, UserInfo& out) {
  std::string why;
  auto j = Object(text, why);
  if (!j) return why;
  auto o = j->find("obj");
  if (o == j->end() || !o->is_object()) return "no object \"obj\"";
  UserInfo r;
  auto age = Int(*o, "age");
  if (!age) return "no whole-number \"age\"";
  r.info.age = *age;
  if (!Bool(*o, "authed", r.info.authed) || !Bool(*o, "forced", r.info.forced)) return "\"authed\" or \"forced\" not true/false";
  out = r;
  return std::nullopt;
}

std::optional<std::string> ParseHolidayContent(std::string_view text, HolidayContent& out) {
  std::string why;
  auto j = Object(text, why);
  if (!j) return why;
  HolidayContent r;
  // A missing or unusable code is tolerated here and leaves 0, unlike in ParseAuthReply.
  if (auto code = Int(*j, "code")) r.code = *code;
  auto o = j->find("obj");
  if (o == j->end() || !o->is_object()) return "no object \"obj\"";
  auto legal = o->find("is_legal");
  // No default for this flag: a missing answer must not pass for "not legal".
  if (legal == o->end() || !legal->is_boolean()) return "no true/false \"is_legal\"";
  r.Is_Legal = legal->get<bool>();
  out = r;
  return std::nullopt;
}

std::optional<std::tm> LocalTimeFromUnixMs(int64_t ms) {
  // Years 1970 to 9999: anything else is no server's clock.
  if (ms < 0 || ms > 253402300799999LL) return std::nullopt;
  // Drops the fraction of a second: 1999 ms becomes second 1.
  std::time_t sec = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  if (!localtime_r(&sec, &tm)) return std::nullopt;
  return tm;
}

std::optional<std::string> ParseTimeContent(std::string_view text, TimeContent& out) {
  std::string why;
  auto j = Object(text, why);
  if (!j) return why;
  auto t = j->find("time");
  if (t == j->end()) return "no \"time\"";
  int64_t ms = -1;
  if (t->is_string()) {
    const std::string& s = t->get_ref<const std::string&>();
    // Fifteen digits are enough for the largest accepted value, 253402300799999, and keep the sum
    // below far from int64_t overflow.
    if (s.empty() || s.size() > 15) return "\"time\" is not a count of milliseconds";
    ms = 0;
    for (char c : s) {
      // Digits only, so a sign, a space or a decimal point refuses the text.
      if (c < '0' || c > '9') return "\"time\" is not a count of milliseconds";
      ms = ms * 10 + (c - '0');
    }
  } else if (t->is_number_integer()) {
    // Clamped before the cast so that a huge unsigned value cannot wrap to another number;
    // INT64_MAX then fails the range check. Fractions and exponents are not integers to the parser
    // and end in the branch below.
    ms = t->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(t->get<uint64_t>(), INT64_MAX))
                                 : t->get<int64_t>();
  } else {
    return "\"time\" is not a count of milliseconds";
  }
  auto local = LocalTimeFromUnixMs(ms);
  if (!local) return "\"time\" out of range";
  out.timer = *local;
  return std::nullopt;
}

}  // namespace game
