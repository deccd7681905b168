/*
 * Decides what to press next on the home screens from whichever window is showing, and presses
 * nothing itself, though it does scroll the chapter list. Next tests the pop-up windows before the
 * home window, so an open window is worked through and closed first. The done flags are set inside
 * those windows and read on the home window; that is how a finished chore is not opened again
 * until Reset.
 */
#include "game/autoplay/HomeChores.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/autoplay/ScreenTap.h"
#include "game/home/UISelPveItem.h"
#include "game/home/UISelPveWnd.h"
#include "game/ui/UIButton.h"

namespace game {

bool HomeChores::Enabled(eng::GameObject* control) {
  auto* b = control ? control->GetComponent<UIButton>() : nullptr;
  return b && b->IsLogicEnable();
}

eng::GameObject* HomeChores::HighestOpenChapter() const {
  // What the list shows: a lock on closed chapters, a badge on the teaser.
  UISelPveItem* best = nullptr;
  for (eng::GameObject* go : eng::World::AllObjects()) {
    auto* item = go->GetComponent<UISelPveItem>();
    if (!item || !go->ActiveInHierarchy() || !item->Entry()) continue;
    const bool locked = item->_lockGo && item->_lockGo->ActiveInHierarchy();
    const bool teaser = item->_comingSoonGo && item->_comingSoonGo->ActiveInHierarchy();
    if (locked || teaser || !item->_btn) continue;
    // The strict comparison keeps the first item found when two share an Index.
    if (!best || item->Index > best->Index) best = item;
  }
  return best ? best->_btn->GetGameObject() : nullptr;
}

HomeChores::Step HomeChores::Next(bool play) {
  if (ScreenTap::Find("UIRescueTaskWnd", "Panel")) {
    if (auto* b = ScreenTap::Find("UIRescueTaskWnd", "GetRewardBtn")) return {b, "collect the rescue reward"};
    if (auto* b = ScreenTap::Find("UIRescueTaskWnd", "GetTaskBtn")) return {b, "start a rescue task"};
    // Reached only when there is neither a reward to collect nor a task to start. Without the flag
    // the home branch below would open this window again after it is closed.
    _rescueDone = true;
    if (auto* b = ScreenTap::Find("UIRescueTaskWnd", "CloseBtn")) return {b, "close the rescue task"};
    return {};
  }
  // Each Done points at a member of this object, so the loop body marks the chore of the window it
  // found.
  for (const Upgrade& u : {Upgrade{"UIWeaponWnd", "UpLvBtn", "the weapon", &_weaponDone},
                           Upgrade{"UIActorWnd", "LvUpBtn", "the character", &_actorDone}}) {
    if (!ScreenTap::Find(u.Window, "Panel")) continue;
    eng::GameObject* up = ScreenTap::Find(u.Window, u.Button);
    // A missing button counts like a grey one: the chore is over and the window gets closed.
    if (up && Enabled(up)) return {up, std::string("level up ") + u.What};
    *u.Done = true;
    if (auto* b = ScreenTap::Find(u.Window, "CloseBtn")) return {b, std::string("close ") + u.What};
    return {};
  }
  if (ScreenTap::Find("UISelPveWnd", "Panel")) {
    eng::GameObject* b = HighestOpenChapter();
    eng::Vec2 at;
    // Only whether the chapter's button can be reached matters here; the point itself is dropped.
    if (!b || ScreenTap::TapPoint(b, at)) return {b, "play the highest open chapter"};
    // Further down the list than the screen shows: scroll it up a little.
    if (eng::GameObject* list = ScreenTap::Find("UISelPveWnd", "PveListView")) ScreenTap::Swipe(list, {0, 400});
    return {nullptr, "scroll the chapters"};
  }
  // Without play the open windows above are still finished and closed, but nothing new is opened
  // from home.
  if (!ScreenTap::Find("UIHomeWnd", "PlayBtn") || !play) return {};
  if (!_rescueDone) {
    if (auto* b = ScreenTap::Find("UIHomeWnd", "RescueTaskBtn")) return {b, "look at the rescue task"};
  }
  if (!_weaponDone) {
    if (auto* b = ScreenTap::Find("UIHomeWnd", "WeaponBtn")) return {b, "look at the weapons"};
  }
  if (!_actorDone) {
    if (auto* b = ScreenTap::Find("UIHomeWnd", "ActorBtn")) return {b, "look at the character"};
  }
  return {ScreenTap::Find("UIHomeWnd", "PlayBtn"), "play"};
}

}  // namespace game
