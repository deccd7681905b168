#pragma once
// A fresh, empty folder per test for the store's file, and a way to look at
// or change the file past the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs sql on a connection of its own (making the file when missing) and
// answers the first cell of the first row: "<no row>" when there is none,
// "<error ...>" when it fails.
inline std::string RawQuery(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out = "<cannot open>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    out = "<no row>";
    bool seen = false;
    struct Sink {
      std::string* Out;
      bool* Seen;
    } sink{&out, &seen};
    auto first = [](void* o, int, char** cells, char**) {
      auto* k = static_cast<Sink*>(o);
      if (!*k->Seen) *k->Out = cells[0] ? cells[0] : "<null>";
      *k->Seen = true;
      return 0;
    };
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), first, &sink, &msg) != SQLITE_OK) out = std::string("<error ") + msg + ">";
    sqlite3_free(msg);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace dbtest
