/*
 * Loads the build settings from a resource, lays this launch's overrides over them and puts
 * numbers outside their range back to the defaults. SetOverrides checks a whole list before
 * storing it and then drops the kept record, so the next GetBuildConfig loads again with the new
 * values. The helpers walk BuildConfig::JsonFields, so a new setting needs no code of its own
 * here, only a range entry if it is numeric. The channel queries read the same record and release
 * it afterwards.
 */
#include "game/foundation/BuildConfig.h"

#include <sstream>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/foundation/ChannelType.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"

namespace game {
namespace {
// The kept settings record; released by GetChannelType.
std::shared_ptr<BuildConfig> g_config;
// This launch's overrides, as a JSON object over the resource's members.
eng::Json g_overrides = eng::Json::object();

// bool counts as arithmetic in C++, so it is taken out here; otherwise the switches would need
// ranges too.
template <class M>
constexpr bool kIsNumberSetting = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;

constexpr const BuildConfigRange* RangeOf(std::string_view name) {
  for (const BuildConfigRange& r : kBuildConfigRanges)
    if (r.Name == name) return &r;
  return nullptr;
}

// Runs at compile time over the listed members: a numeric setting without a range stops the build
// instead of going unchecked at run time.
static_assert(std::apply(
                  [](auto... f) {
                    return ((!kIsNumberSetting<std::remove_cvref_t<decltype(BuildConfig{}.*(f.Ptr))>> ||
                             RangeOf(f.Name) != nullptr) &&
                            ...);
                  },
                  BuildConfig::JsonFields()),
              "every numeric build setting needs an entry in kBuildConfigRanges");

std::string FormatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The reason a numeric value lies outside its setting's range, if it does.
std::optional<std::string> OutOfRange(std::string_view name, double value) {
  const BuildConfigRange* r = RangeOf(name);
  // A name without a range passes. NaN fails both comparisons and so counts as outside.
  if (!r || (value >= r->Min && value <= r->Max)) return std::nullopt;
  return "must lie in " + FormatNumber(r->Min) + ".." + FormatNumber(r->Max);
}

// Puts every member outside its range back to its default, with a log line.
void ResetOutOfRange(BuildConfig& cfg) {
  const BuildConfig defaults;
  std::apply(
      [&](auto&&... f) {
        (
            [&] {
              using M = std::remove_cvref_t<decltype(cfg.*(f.Ptr))>;
              if constexpr (kIsNumberSetting<M>) {
                // For example, an AdFillRate of 1.5 in the settings file lies above 1 and goes
                // back to 1.
                if (auto why = OutOfRange(f.Name, static_cast<double>(cfg.*(f.Ptr)))) {
                  eng::Log::Error("BuildConfig: " + std::string(f.Name) + " " + *why + ", not " + FormatNumber(cfg.*(f.Ptr)) +
                                  "; the default " + FormatNumber(defaults.*(f.Ptr)) + " stays");
                  cfg.*(f.Ptr) = defaults.*(f.Ptr);
                }
              }
            }(),
            ...);
      },
      BuildConfig::JsonFields());
}

std::string KnownKeys() {
  std::string keys;
  std::apply([&](auto&&... f) { ((keys += (keys.empty() ? "" : ", ") + std::string(f.Name)), ...); },
             BuildConfig::JsonFields());
  return keys;
}

// The value text as the member's kind: a text member takes it as it is,
// any other member reads it as JSON (true, false, numbers).
std::optional<std::string> OverrideValue(std::string_view key, std::string_view text, eng::Json& out) {
  bool found = false;
  std::optional<std::string> error;
  std::apply(
      [&](auto&&... f) {
        (
            [&] {
              // The fold visits every member, so this return only skips the ones that do not
              // match; found then tells an unknown key from a bad value.
              if (found || key != f.Name) return;
              found = true;
              using M = std::remove_cvref_t<decltype(BuildConfig{}.*(f.Ptr))>;
              if constexpr (std::is_same_v<M, std::string>) {
                // No parsing here, so a text such as 233 stays a string, and an empty value is
                // accepted.
                out = std::string(text);
              } else {
                // Text that is no JSON value reads as a text, so the error
                // names the kind the member wants.
                auto j = eng::JsonParse(text);
                if (!j) j = eng::Json(std::string(text));
                // Reading into a throwaway member of the real type tests the kind now, before
                // anything is stored.
                M probe{};
                error = eng::FromJsonValue(*j, probe);
                if constexpr (kIsNumberSetting<M>) {
                  if (!error) error = OutOfRange(key, static_cast<double>(probe));
                }
                if (error) error = std::string(key) + " " + *error + ", not '" + std::string(text) + "'";
                else out = *j;
              }
            }(),
            ...);
      },
      BuildConfig::JsonFields());
  if (!found) return "no build setting '" + std::string(key) + "' (known: " + KnownKeys() + ")";
  return error;
}
}  // namespace

std::optional<std::string> BuildConfig::SetOverrides(const std::vector<std::string>& keyValues) {
  // Collected in a local object, so an error at any entry returns with the earlier overrides
  // untouched.
  eng::Json all = eng::Json::object();
  for (const std::string& kv : keyValues) {
    // Only the first '=' splits: "HomeLinkUrl=a=b" gives the value "a=b". An empty key is refused.
    const size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return "expected KEY=VALUE, not '" + kv + "'";
    eng::Json value;
    if (auto e = OverrideValue(std::string_view(kv).substr(0, eq), std::string_view(kv).substr(eq + 1), value))
      return e;
    // When a key is given twice, the later value wins.
    all[kv.substr(0, eq)] = std::move(value);
  }
  g_overrides = std::move(all);
  // Without this the kept record would go on serving the old values. Callers still holding the
  // earlier shared_ptr keep those values.
  GUtil::ReleaseBuildConfig();
  return std::nullopt;
}

void BuildConfig::ClearOverrides() {
  g_overrides = eng::Json::object();
  GUtil::ReleaseBuildConfig();
}

// The order matters: the resource fills the defaults, overrides replace single members, and the
// range check sees the merged result. A missing resource or a failed read gives null, and
// overrides alone do not make a record.
std::shared_ptr<BuildConfig> LoadBuildConfig() {
  auto text = eng::Resources::LoadText("BuildConfig");
  if (!text) return nullptr;
  auto cfg = std::make_shared<BuildConfig>();
  if (auto err = eng::JsonRead(*text, *cfg)) {
    eng::Log::Error("BuildConfig: " + err->Message);
    return nullptr;
  }
  if (!g_overrides.empty()) {
    // Checked when they were set, so they apply whole.
    if (auto err = eng::FromJsonValue(g_overrides, *cfg)) eng::Log::Error("BuildConfig: " + *err);
  }
  ResetOutOfRange(*cfg);
  return cfg;
}

// The match is exact and case-sensitive: "Taptap" is known, while "taptap" falls through to None.
ChannelType ChannelFromText(std::string_view c) {
  if (c == "IOS") return ChannelType::iOS;
  if (c == "Taptap") return ChannelType::TapTap;
  if (c == "KuaiBao") return ChannelType::HaoYouKuaibao;
  if (c == "MoMoYu") return ChannelType::MoMoYu;
  if (c == "KuKuPao") return ChannelType::KuKuPao;
  if (c == "4399") return ChannelType::C4399;
  if (c == "233") return ChannelType::C233;
  if (c == "Youhaoduo") return ChannelType::YouHaoDuo;
  if (c == "DYMiniGame") return ChannelType::DYMiniGame;
  return ChannelType::None;
}

void GUtil::DelayCall(float delaySec, std::function<void()> handler, bool ignoreTimeScale) {
  DelayCallUtil::DelayCall(delaySec, std::move(handler), ignoreTimeScale);
}

std::shared_ptr<BuildConfig> GUtil::GetBuildConfig() {
  // A failed load leaves the pointer null, so the next call tries again.
  if (!g_config) g_config = LoadBuildConfig();
  return g_config;
}

void GUtil::ReleaseBuildConfig() { g_config.reset(); }

// Takes the channel out before releasing the record, so the next GetBuildConfig reads the resource
// again. Calling this often, also through IsDyChannel, repeats that load. Without a record the
// answer is None, not the default channel.
ChannelType GUtil::GetChannelType() {
  auto cfg = GetBuildConfig();
  ChannelType t = cfg ? ChannelFromText(cfg->_Channel) : ChannelType::None;
  ReleaseBuildConfig();
  return t;
}

bool GUtil::IsDyChannel() { return GetChannelType() == ChannelType::DYMiniGame; }

}  // namespace game
