#pragma once
// The one line the autoplayer prints when an endless run ends, from what
// the over window shows:
//   {"endless":{"wave":N,"kills":K,"coins":C,"seconds":S}}
// seconds: game time from entering the arena to the over window.
#include <string>

namespace game {

struct EndlessReport {
  int Wave = 0;
  int Kills = 0;
  int Coins = 0;
  double Seconds = 0;

  std::string Line() const;
  // The first whole number in a text as it reads on screen (0 if none).
  static int NumberIn(const std::string& plain);
};

}  // namespace game
