/*
 * Keeps the process-wide list of boot steps and the callback that ends the boot. Modules add steps
 * in whatever order they start, and sorting happens only when the boot asks for the list.
 */
#include "game/foundation/BootSteps.h"

#include <algorithm>

#include "engine/resources/SceneManager.h"

namespace game {
namespace {
// Registered steps and the final choice, filled at start-up by each module.
struct StepsState {
  std::vector<BootStep> Steps;
  std::function<void(eng::Component*)> Final = [](eng::Component*) { eng::SceneManager::LoadScene(1); };
};
// Built on first use, so Add works from static initializers in other files.
StepsState& S() {
  static StepsState s;
  return s;
}
}  // namespace

bool BootSteps::Add(BootStep step) {
  S().Steps.push_back(std::move(step));
  return true;
}

std::vector<BootStep> BootSteps::Ordered() {
  auto v = S().Steps;
  // The stable sort keeps steps with equal Order in the order they were added.
  std::stable_sort(v.begin(), v.end(), [](const BootStep& a, const BootStep& b) { return a.Order < b.Order; });
  return v;
}

bool BootSteps::RunPlain(const std::string& name) {
  // Searches in order of registration, and passes over a matching step that has only a routine.
  for (const BootStep& step : S().Steps)
    if (step.Name == name && step.Run) {
      step.Run();
      return true;
    }
  return false;
}

void BootSteps::SetFinal(std::function<void(eng::Component*)> final) { S().Final = std::move(final); }
const std::function<void(eng::Component*)>& BootSteps::Final() { return S().Final; }

}  // namespace game
