#pragma once
// The boot's loading steps. Each service module adds its own step under the
// step number it has in the boot order, so the boot scene needs to know none
// of them; a step whose module is not linked is simply not there.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace game {

struct BootStep {
  float Order = 0;      // step number; fractions order steps sharing a number
  std::string Name;
  // A plain step runs Run; a routine step is awaited to its end.
  std::function<void()> Run;
  std::function<eng::Routine()> RunRoutine;
  bool WaitFrameAfter = true;
};

class BootSteps {
 public:
  static bool Add(BootStep step);
  static std::vector<BootStep> Ordered();
  // Runs the plain step of that name outside the boot (a command that starts
  // a scene directly brings up the same service); false when none is there.
  static bool RunPlain(const std::string& name);
  // Where the boot goes when every step is done (default: the home scene).
  static void SetFinal(std::function<void(eng::Component* boot)> final);
  static const std::function<void(eng::Component* boot)>& Final();
};

}  // namespace game
