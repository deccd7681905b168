#pragma once
// What the autoplayer does at home before it plays the next chapter, as a
// player would: collect and restart the rescue task, level up the weapon in
// hand and the character while the coins cover it (the buttons are grey
// when they do not), then press play and pick the highest open chapter.
// One round of chores per visit home.
#include <string>

namespace eng {
class GameObject;
}

namespace game {

class HomeChores {
 public:
  struct Step {
    eng::GameObject* Control = nullptr;
    std::string Says;
  };
  // A new visit home: every chore is to do again.
  void Reset() { *this = HomeChores{}; }
  // The next control to press on the home screens, or none when the chores
  // are done and play was not asked for.
  Step Next(bool play);

 private:
  // A window with a level-up button, pressed while it is not grey.
  struct Upgrade {
    const char* Window;
    const char* Button;
    const char* What;
    bool* Done;
  };
  static bool Enabled(eng::GameObject* control);
  eng::GameObject* HighestOpenChapter() const;
  bool _rescueDone = false;
  bool _weaponDone = false;
  bool _actorDone = false;
};

}  // namespace game
