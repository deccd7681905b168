#pragma once
// The one line the autoplayer prints when a chapter run ends, from what the
// result screen shows:
//   {"run":{"chapter":ID,"won":true|false,"level":N,"levels":M,"kills":K,"coins":C,"seconds":S}}
// seconds: game time from entering the chapter scene to the result.
#include <string>

namespace game {

struct RunReport {
  int Chapter = 0;
  bool Won = false;
  int Level = 0;
  int Levels = 0;
  int Kills = 0;
  int Coins = 0;
  double Seconds = 0;

  std::string Line() const;
};

}  // namespace game
