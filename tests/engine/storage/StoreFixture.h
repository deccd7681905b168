#pragma once
// A fresh, empty folder per test for the store's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace dbtest {

class StoreDir {
 public:
  StoreDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    do {
      _dir = base / ("db-store-" + std::to_string(rd()) + std::to_string(rd()));
    } while (std::filesystem::exists(_dir));
    std::filesystem::create_directories(_dir);
  }
  ~StoreDir() {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  StoreDir(const StoreDir&) = delete;
  StoreDir& operator=(const StoreDir&) = delete;

  const std::filesystem::path& Dir() const { return _dir; }
  std::string File() const { return (_dir / "prefs.sqlite3").string(); }

  // Files in the folder whose name contains part.
  int CountFiles(const std::string& part) const {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(_dir))
      if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
  }

 private:
  std::filesystem::path _dir;
};

}  // namespace dbtest
