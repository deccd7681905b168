#pragma once
// Counts table lookups that missed while it lives ("Get Config Entry Not
// Load", "GetCfgResText Error", "Load Config Error"): a benchmark of game
// code without its tables measures a fight that never happens, so it stops
// with an error instead of reporting a figure.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace benchsupport {

class TableGuard {
 public:
  TableGuard() {
    _sink = eng::Log::AddSink([this](const eng::LogLine& l) {
      if (l.Level != eng::LogLevel::Error) return;
      if (l.Text.find("Not Load") != std::string::npos || l.Text.find("GetCfgResText Error") != std::string::npos ||
          l.Text.find("Load Config Error") != std::string::npos)
        ++_misses;
    });
  }
  ~TableGuard() { eng::Log::RemoveSink(_sink); }
  TableGuard(const TableGuard&) = delete;
  TableGuard& operator=(const TableGuard&) = delete;

  int Misses() const { return _misses; }
  // True (and the benchmark marked failed) once a lookup has missed.
  bool Failed(benchmark::State& state) const {
    if (_misses == 0) return false;
    state.SkipWithError((std::to_string(_misses) + " table lookups missed: the tables are not loaded").c_str());
    return true;
  }

 private:
  int _sink = 0;
  std::atomic<int> _misses{0};
};

}  // namespace benchsupport
