/*
 * Checks a small command line, runs one operation on the preference store and turns the outcome
 * into an exit code. Every check that needs no store comes first, so a malformed command returns 2
 * before anything is opened; after a successful Open, each way out closes the store again. Results
 * go to stdout and complaints to stderr, so the output can be piped. The two number parsers serve
 * twice: they guess the kind of a new key, and they validate a value against a kind already
 * settled.
 */
#include "app/KvCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"

namespace {

constexpr const char* C_KvUsage =
    "usage: duckbrawl kv list [--data-dir DIR]\n"
    "       duckbrawl kv get KEY [--json] [--data-dir DIR]\n"
    "       duckbrawl kv set KEY VALUE [--int|--float|--text] [--data-dir DIR]\n"
    "       duckbrawl kv del KEY [--data-dir DIR]\n";

int BadArguments(const std::string& why) {
  std::cerr << "duckbrawl kv: " << why << "\n" << C_KvUsage;
  return 2;
}

// Accepts only text that is a number to its last character and fits an int: "12x" stops at the x
// and "3000000000" is out of range, so both give nullopt. Empty text needs its own test, because
// strtoll would return 0 with end on the terminator, which looks like success.
std::optional<int> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  // strtoll sets errno on overflow but never clears it, so a stale value would make a good number
  // look bad.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> ParseFloat(const std::string& s) {
  if (s.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // strtof reads "nan" without an error, hence the separate test; an overflow such as "1e99" is
  // caught through errno.
  if (errno != 0 || *end != '\0' || std::isnan(v)) return std::nullopt;
  return v;
}

std::string FloatText(double v) {
  char buf[64];
  // Nine significant digits are enough for any float to survive being printed and parsed again;
  // 0.1f comes out as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

const char* KindName(eng::PrefKind k) {
  switch (k) {
    case eng::PrefKind::Int: return "int";
    case eng::PrefKind::Float: return "float";
    default: return "text";
  }
}

std::string ValueText(const eng::PrefEntry& e) {
  switch (e.Kind) {
    case eng::PrefKind::Int: return std::to_string(e.IntValue);
    case eng::PrefKind::Float: return FloatText(e.FloatValue);
    default: return e.TextValue;
  }
}

}  // namespace

int RunKvCommand(int argc, char** argv) {
  std::vector<std::string> args;
  std::string dataDir;
  std::optional<eng::PrefKind> forced;
  bool json = false;
  int first = 1;
  if (argc > 1 && std::string(argv[1]) == "kv") first = 2;
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--data-dir") {
      if (i + 1 >= argc) return BadArguments("--data-dir needs a folder");
      dataDir = argv[++i];
      if (dataDir.empty()) return BadArguments("--data-dir needs a folder");
    } else if (a.rfind("--data-dir=", 0) == 0) {
      dataDir = a.substr(11);
      if (dataDir.empty()) return BadArguments("--data-dir needs a folder");
    } else if (a == "--json") {
      json = true;
    } else if (a == "--int" || a == "--float" || a == "--text") {
      auto k = a == "--int" ? eng::PrefKind::Int : a == "--float" ? eng::PrefKind::Float : eng::PrefKind::Text;
      // Repeating the same flag is accepted; only two different kinds clash.
      if (forced && *forced != k) return BadArguments("only one of --int, --float, --text");
      forced = k;
    } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      return BadArguments("unknown option " + a);
    } else {
      args.push_back(std::move(a));
    }
  }
  if (args.empty()) return BadArguments("missing command");
  const std::string& cmd = args[0];
  // The count includes the command word itself, so set KEY VALUE is 3; 0 marks a command that is
  // not known.
  const size_t want = cmd == "list" ? 1 : (cmd == "get" || cmd == "del") ? 2 : cmd == "set" ? 3 : 0;
  if (want == 0) return BadArguments("unknown command " + cmd);
  if (args.size() != want) return BadArguments("wrong number of arguments for " + cmd);
  if (forced && cmd != "set") return BadArguments("--int, --float and --text only go with set");
  if (json && cmd != "get") return BadArguments("--json only goes with get");
  if (dataDir.empty()) dataDir = eng::Application::PersistentDataPath();

  if (!eng::Prefs::Open(dataDir)) {
    std::cerr << "duckbrawl kv: cannot open the store in " << dataDir << ": " << eng::Prefs::Store().LastError()
              << "\n";
    return 1;
  }
  auto& kv = eng::Prefs::Store();
  int rc = 0;
  bool written = false;
  if (cmd == "list") {
    for (const auto& e : kv.List()) std::cout << e.Key << '\t' << KindName(e.Kind) << '\t' << ValueText(e) << '\n';
  } else if (cmd == "get") {
    auto e = kv.Find(args[1]);
    if (json) {
      // One line a test can read: the value keeps its kind (null: no key).
      nlohmann::json value;
      if (e && e->Kind == eng::PrefKind::Int) value = e->IntValue;
      else if (e && e->Kind == eng::PrefKind::Float) value = e->FloatValue;
      else if (e) value = e->TextValue;
      std::cout << nlohmann::json{{"kv", {{"key", args[1]}, {"value", value}}}}.dump() << '\n';
    }
    // With --json a missing key has already printed its null line by now; it still gets the
    // message on stderr and exit code 1.
    if (e) {
      if (!json) std::cout << ValueText(*e) << '\n';
    } else {
      std::cerr << "duckbrawl kv: no key " << args[1] << "\n";
      rc = 1;
    }
  } else if (cmd == "del") {
    written = kv.DeleteKey(args[1]);
  } else {
    const std::string& key = args[1];
    const std::string& value = args[2];
    eng::PrefKind kind;
    if (forced) {
      kind = *forced;
    } else if (auto existing = kv.Find(key)) {
      kind = existing->Kind;
    } else {
      // The integer test has to come first, since "7" would pass as a float too. "7.5" becomes a
      // float, "abc" a text, and "3000000000" a float because it does not fit an int.
      kind = ParseInt(value) ? eng::PrefKind::Int : ParseFloat(value) ? eng::PrefKind::Float : eng::PrefKind::Text;
    }
    if (kind == eng::PrefKind::Int) {
      auto v = ParseInt(value);
      if (!v) {
        // BadArguments knows nothing of the store, so it has to be closed before this early
        // return.
        eng::Prefs::Close();
        return BadArguments(key + " holds an integer; " + value + " is not one");
      }
      written = kv.SetInt(key, *v);
    } else if (kind == eng::PrefKind::Float) {
      auto v = ParseFloat(value);
      if (!v) {
        eng::Prefs::Close();
        return BadArguments(key + " holds a float; " + value + " is not one");
      }
      written = kv.SetFloat(key, *v);
    } else {
      written = kv.SetString(key, value);
    }
  }
  if (cmd == "set" || cmd == "del") {
    // The exit status tells whether the change happened; a change that is
    // committed but not yet forced onto the disk survives anything but a
    // power loss, so a failed flush is only worth a warning.
    if (!written) {
      std::cerr << "duckbrawl kv: " << kv.LastError() << "\n";
      rc = 1;
    } else if (!kv.Save()) {
      std::cerr << "duckbrawl kv: warning: the change is written but not yet flushed to disk: " << kv.LastError()
                << "\n";
    }
  }
  eng::Prefs::Close();
  return rc;
}
