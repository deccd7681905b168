#pragma once
// The build's settings, read from the resource "BuildConfig". Service ids
// and keys come from the vendors' accounts of the build: they live in that
// settings file, never in code, so the defaults here are empty.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Json.h"

namespace game {

struct BuildConfig {
  std::string BuglyID;
  std::string IOSUMengID;
  std::string AndroidUmengID;
  std::string TopOnAndroidAppid;
  std::string TopOnIosAppid;
  std::string Appkey;
  std::string AndroidInterstitalid;
  std::string AndroidRewardvideoid;
  std::string IOSInterstitalid;
  std::string IOSRewardvideoid;
  std::string _Channel = "Taptap";
  bool IsAntiAdd = false;
  bool CameraUsage = false;
  bool Bluetooth = false;
  bool Calendars = false;
  bool Contacts = false;
  bool Location = false;
  bool LocationAlwaysUsage = false;
  bool LocationWhenInUseUsage = false;
  bool MicrophoneUsage = false;
  // The real-name service: base of its three POST endpoints, base of its
  // server-time GET, and the game's account with the operator.
  std::string RealNameBaseUrl;
  std::string RealNameTimeBaseUrl;
  std::string RealNameGameId;
  std::string RealNameGameSecret;
  // Network time: the NTP server (HOST or HOST:PORT), the base URL of the
  // HTTP time endpoint, and the user agent of its requests.
  std::string NtpServer;
  std::string TimeBaseUrl;
  std::string HttpUserAgent;
  // Our ad network (engine/ads) and analytics collector (empty: none).
  std::string AdNetworkMode = "watch";
  float AdInitDelay = 1.0f;
  float AdLoadDelay = 2.0f;
  float AdFillRate = 1.0f;
  float AdVideoSeconds = 15.0f;
  std::string AnalyticsCollectorUrl;
  // The page the home window's link button opens in the browser.
  std::string HomeLinkUrl;
  // Test builds: Space takes coins away at home, Q adds some.
  bool CoinCheatKeys = false;
  // The lost-network and device-clock pop-ups of the health monitor: off,
  // or shown only while the player is at home with no window open.
  bool ShowHealthPopUps = false;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(BuildConfig, BuglyID), DB_JF(BuildConfig, IOSUMengID),
                      DB_JF(BuildConfig, AndroidUmengID), DB_JF(BuildConfig, TopOnAndroidAppid),
                      DB_JF(BuildConfig, TopOnIosAppid), DB_JF(BuildConfig, Appkey),
                      DB_JF(BuildConfig, AndroidInterstitalid), DB_JF(BuildConfig, AndroidRewardvideoid),
                      DB_JF(BuildConfig, IOSInterstitalid), DB_JF(BuildConfig, IOSRewardvideoid),
                      DB_JF(BuildConfig, _Channel), DB_JF(BuildConfig, IsAntiAdd),
                      DB_JF(BuildConfig, CameraUsage), DB_JF(BuildConfig, Bluetooth),
                      DB_JF(BuildConfig, Calendars), DB_JF(BuildConfig, Contacts),
                      DB_JF(BuildConfig, Location), DB_JF(BuildConfig, LocationAlwaysUsage),
                      DB_JF(BuildConfig, LocationWhenInUseUsage), DB_JF(BuildConfig, MicrophoneUsage),
                      DB_JF(BuildConfig, RealNameBaseUrl), DB_JF(BuildConfig, RealNameTimeBaseUrl),
                      DB_JF(BuildConfig, RealNameGameId), DB_JF(BuildConfig, RealNameGameSecret),
                      DB_JF(BuildConfig, NtpServer), DB_JF(BuildConfig, TimeBaseUrl),
                      DB_JF(BuildConfig, HttpUserAgent),
                      DB_JF(BuildConfig, AdNetworkMode), DB_JF(BuildConfig, AdInitDelay),
                      DB_JF(BuildConfig, AdLoadDelay), DB_JF(BuildConfig, AdFillRate),
                      DB_JF(BuildConfig, AdVideoSeconds), DB_JF(BuildConfig, AnalyticsCollectorUrl),
                      DB_JF(BuildConfig, HomeLinkUrl), DB_JF(BuildConfig, CoinCheatKeys),
                      DB_JF(BuildConfig, ShowHealthPopUps)};
  }

  // Settings overridden for one launch ("KEY=VALUE" each, e.g. from the
  // command line), applied over the resource every time it is loaded. An
  // unknown key or a value of the wrong kind is refused with the reason, and
  // then nothing of the list is kept.
  static std::optional<std::string> SetOverrides(const std::vector<std::string>& keyValues);
  static void ClearOverrides();
};

// The values a numeric setting may take, both ends included. Every numeric
// member has one (the build fails otherwise): an override outside it is
// refused, and a settings file outside it keeps the member's default.
struct BuildConfigRange {
  std::string_view Name;
  double Min;
  double Max;
};
inline constexpr BuildConfigRange kBuildConfigRanges[] = {
    {"AdInitDelay", 0.0, 60.0},
    {"AdLoadDelay", 0.0, 60.0},
    {"AdFillRate", 0.0, 1.0},
    {"AdVideoSeconds", 1.0, 120.0},
};

// Loads the settings resource; absent when it is missing or unreadable.
std::shared_ptr<BuildConfig> LoadBuildConfig();

}  // namespace game
