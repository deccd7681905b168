#pragma once
// The build's settings, read from the resource "BuildConfig". Service ids
// and keys come from the vendors' accounts of the build: they live in that
// settings file, never in code, so the defaults here are empty.
#include <string>
#include <tuple>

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
                      DB_JF(BuildConfig, LocationWhenInUseUsage), DB_JF(BuildConfig, MicrophoneUsage)};
  }
};

// Loads the settings resource; absent when it is missing or unreadable.
std::shared_ptr<BuildConfig> LoadBuildConfig();

}  // namespace game
