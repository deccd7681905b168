/*
 * Plays the game by looking at the screen a few times a second and answering with taps or with the
 * fight bot. Each look in Update first records a finished run, then asks LookForControl for the
 * most urgent control. A found control takes the bot off the stick and is tapped; with nothing to
 * press, a fight scene is handed to the bot. Scene loads reset the state of one run, while the
 * count of ended runs lives on to decide whether home starts another.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/resources/SceneManager.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/HpBarAgent.h"
#include "game/autoplay/EndlessReport.h"
#include "game/autoplay/RealNameFormPlayer.h"
#include "game/autoplay/RunReport.h"
#include "game/autoplay/ScreenTap.h"
#include "game/behaviour/MasterAgent.h"
#include "game/bot/FightBot.h"
#include "game/config/CfgMgr.h"
#include "game/config/WeaponLvCfgEntry.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/ui/UIService.h"

namespace game {

// The fight HUD, death and over windows of each fight scene.
struct FightScreens {
  const char* Hud;
  const char* Dead;
  const char* Over;
};
constexpr FightScreens C_Chapter{"UIPveMainWnd", "UIPveDeadWnd", "UIPveOverWnd"};
constexpr FightScreens C_Endless{"UIBattleWnd", "UIDeadWnd", "UIOverWnd"};

namespace {
// Scene indices as OnSceneLoaded receives them; 2 is played with the C_Chapter windows and 3 with
// the C_Endless ones.
constexpr int C_HomeScene = 1;
constexpr int C_PlayScene = 2;
constexpr int C_BattleScene = 3;

void Say(const std::string& what) { eng::Log::Info("autoplay: " + what); }

// A text as it reads on screen, without its colour tags.
std::string PlainText(const std::string& rich) {
  std::string out;
  // True from an opening angle bracket to the closing one, so a 12 wrapped in colour tags comes
  // out as plain 12. An opening bracket without its partner drops the rest of the text.
  bool tag = false;
  for (char c : rich) {
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  return out;
}

// What a text of a window reads on screen ("" when it does not show).
std::string ShownText(const std::string& window, const std::string& name) {
  eng::GameObject* go = ScreenTap::Find(window, name);
  auto* text = go ? go->GetComponent<eng::Text>() : nullptr;
  return text ? PlainText(text->GetText()) : std::string();
}

// How full the player's health bar over its head is drawn (1 when none shows).
float HealthShare() {
  // Each link from the agent to the fill image may be missing. The answer is then 1, so a bar that
  // cannot be read counts as full health and does not trigger the heal pick.
  MasterAgent* agent = eng::World::FindObjectOfType<MasterAgent>();
  ActorRoot* player = agent ? agent->GetComponent<ActorRoot>() : nullptr;
  ActorHud* hud = player ? player->HudCtr.Get() : nullptr;
  HpBarAgent* bar = hud ? hud->_hpBarAgent.Get() : nullptr;
  eng::Image* fill = bar ? bar->MainProgressImage.Get() : nullptr;
  return fill ? fill->FillAmount : 1.f;
}

bool Shown(const std::string& window) {
  eng::GameObject* go = eng::World::Find(window);
  if (go && go->ActiveInHierarchy()) return true;
  // The lookup by name may return a hidden object while another of the same name is showing, so
  // the full list is searched before answering no.
  for (eng::GameObject* o : eng::World::AllObjects())
    if (o->Name() == window && o->ActiveInHierarchy()) return true;
  return false;
}
}  // namespace

// Matches the exact lower-case word; another spelling gives nullopt, so the caller can tell a
// mistyped policy from a valid one.
std::optional<AutoPlayer::VideoPolicy> AutoPlayer::VideosNamed(const std::string& name) {
  if (name == "never") return VideoPolicy::Never;
  if (name == "sometimes") return VideoPolicy::Sometimes;
  if (name == "always") return VideoPolicy::Always;
  return std::nullopt;
}

// The cap is checked first, so with C_ReviveTries at 3 even Always stops after three videos.
// Sometimes takes the odd offers: 1 and 3 are watched, 2 is declined.
bool AutoPlayer::WatchesRevive(VideoPolicy policy, int offer, int tries) {
  if (tries >= C_ReviveTries) return false;
  switch (policy) {
    case VideoPolicy::Never: return false;
    case VideoPolicy::Sometimes: return offer % 2 == 1;
    case VideoPolicy::Always: return true;
  }
  return false;
}

// The object is kept across scene loads because the run count and the scene subscription must
// outlast each scene. Set S_Skill before calling this, as Awake copies it into the bot.
AutoPlayer* AutoPlayer::Begin() {
  eng::GameObject* go = eng::GameObject::Create("AutoPlayer");
  eng::World::DontDestroyOnLoad(go);
  return go->AddComponent<AutoPlayer>();
}

void AutoPlayer::Awake() {
  auto* bot = GetGameObject()->AddComponent<FightBot>();
  // Starts disabled to agree with _fighting being false. SetFighting returns early when the state
  // does not change, so a bot left enabled here would not be stopped by SetFighting(false).
  bot->SetEnabled(false);
  bot->Skill = S_Skill;
  bot->Seed = static_cast<uint32_t>(eng::Engine::Options().Seed);
  _bot = eng::Ref<FightBot>(bot);
  GetGameObject()->AddComponent<RealNameFormPlayer>();
  _sceneLoaded = eng::SceneManager::SceneLoadedEvent().Subscribe(this, [this](int i) { OnSceneLoaded(i); });
  Say(S_Skill.Human() || S_Videos != VideoPolicy::Always
          ? "playing as " + S_Skill.Name + ", videos " +
                (S_Videos == VideoPolicy::Never ? "never" : S_Videos == VideoPolicy::Sometimes ? "sometimes" : "always")
          : "playing");
}

void AutoPlayer::OnDestroy() { SetFighting(false); }

void AutoPlayer::OnSceneLoaded(int index) {
  _scene = index;
  // Letting go here makes the next fight pass through FightSetUp again, which picks up the new
  // scene's player and floor.
  SetFighting(false);
  _homeIdle = 0;
  _wait = C_AfterTap;  // a new screen: look at it first
  if (index == C_HomeScene) _chores.Reset();
  // State of a single run. _runsEnded and _endlessEnded are not cleared with it, since
  // WantsAnotherRun reads them back at home.
  if (index == C_PlayScene || index == C_BattleScene) {
    _chapterStart = eng::Time::TimeSinceStart();
    _reported = false;
    _reviveTaps = 0;
    _reviveOffers = 0;
    _deadShown = false;
    _sawHud = false;
    _wave.clear();
    _remain.clear();
    _nextCrowdLog = 0;
  }
}

void AutoPlayer::CloseNotices() {
  // The network and clock notices cover the controls until tapped away (a
  // buff offer under one would wait for ever); a fight under them goes on.
  // They come and go with network replies, whose frame depends on the
  // machine's speed, so closing one costs no wait: the control under it is
  // tapped on the same frame and the run stays the same for the same seed.
  for (const char* notice : {"NetErrorPopUp", "LocalTimeErrorPopUp"})
    if (auto* b = ScreenTap::Find("KorinMonitor", notice); b && ScreenTap::Tap(b))
      Say(std::string("tap ") + notice + " (close the notice)");
}

// The first match wins, so the order of the checks is their priority. A null Control with text in
// Says means wait: Update keeps the bot off and the home idle time at zero without tapping. An
// empty Choice means there is nothing to press.
AutoPlayer::Choice AutoPlayer::LookForControl() {
  // A video plays over everything: wait for its reward, then close it.
  if (auto* ad = eng::World::FindObjectOfType<eng::AdOverlay>()) {
    eng::GameObject* end = ad->EndCard.Get();
    eng::GameObject* close = ad->CloseButton.Get();
    if (end && end->ActiveInHierarchy() && close && close->ActiveInHierarchy())
      return {close, "close the video after its reward"};
    return {nullptr, "watching the video"};
  }
  if (auto* b = ScreenTap::Find("UISaveNotice", "ContinueBtn")) return {b, "play on without saving"};
  if (auto* b = ScreenTap::Find("PrivacyCanvas", "Btn_agree")) return {b, "agree to the privacy policy"};
  if (auto* b = ScreenTap::Find("UIContinueWnd", "GoOnBtn")) return {b, "continue the cached run"};
  const FightScreens& f = Screens();
  const bool dead = Shown(f.Dead);
  // Counts the change from hidden to shown, so a window that stays up for ten looks is one offer.
  // While a video plays this point is not reached and _deadShown keeps its value, so the same
  // window seen again afterwards is not a second offer.
  if (dead && !_deadShown) ++_reviveOffers;
  _deadShown = dead;
  if (dead) {
    // Update compares the text "revive by video" to count the tap towards C_ReviveTries, so both
    // places must change together. When the policy declines or the button is not found, the choice
    // falls through to giving up.
    if (WatchesRevive(S_Videos, _reviveOffers, _reviveTaps))
      if (auto* b = ScreenTap::Find(f.Dead, "ReviveBtn")) return {b, "revive by video"};
    if (auto* b = ScreenTap::Find(f.Dead, "CancelBtn")) return {b, "give up"};
  }
  if (auto* b = ScreenTap::Find(f.Hud, "NoMultBtn")) return {b, "take the buff once"};
  if (auto* b = ScreenTap::Find(f.Hud, "B1SelBtn")) {
    // Low on health, a person takes the heal on offer; otherwise the first.
    if (HealthShare() < C_HealBelow)
      for (const char* pick : {"1", "2", "3"})
        if (ShownText(f.Hud, std::string("B") + pick + "DescText").find(C_HealDesc) != std::string::npos)
          if (auto* h = ScreenTap::Find(f.Hud, std::string("B") + pick + "SelBtn")) return {h, "pick the heal, health is low"};
    // Reached with health at C_HealBelow or more, or when no offer with a findable button mentions
    // the heal.
    return {b, "pick the first buff"};
  }
  if (auto* b = ScreenTap::Find(f.Over, "BackHomeBtn")) return {b, "take the coins and go home"};
  if (_scene == C_HomeScene) {
    HomeChores::Step s = _chores.Next(WantsAnotherRun());
    if (s.Control || !s.Says.empty()) return {s.Control, s.Says};
  }
  return {};
}

void AutoPlayer::Update() {
  // Unscaled time keeps the looks going even when game time is slowed or stopped.
  const float dt = eng::Time::UnscaledDeltaTime();
  // Runs ahead of the wait check, so a wave or counter change is logged in the frame it shows,
  // even during the pause after a tap.
  WatchHud();
  _wait -= dt;
  _sinceLook += dt;
  if (_wait > 0 || _sinceLook < C_LookInterval) return;
  _sinceLook = 0;
  // Covers a scene that was already loaded before Awake subscribed, for which no load event
  // arrives.
  if (_scene < 0) _scene = eng::SceneManager::ActiveSceneIndex();

  // Reports come before LookForControl because the tap it leads to may be BackHomeBtn, after which
  // the result may no longer be readable.
  if (_scene == C_PlayScene && Shown(C_Chapter.Over)) Report();
  if (_scene == C_BattleScene && Shown(C_Endless.Over)) ReportEndless();
  Choice c = LookForControl();
  if (c.Control || !c.Says.empty()) {
    SetFighting(false);
    _homeIdle = 0;
    if (c.Control) {
      CloseNotices();
      // A failed tap sets no wait, so it is tried again at the next look. The blocked control is
      // logged once, until a tap succeeds or a different one is blocked.
      if (ScreenTap::Tap(c.Control)) {
        Say("tap " + c.Control->Name() + " (" + c.Says + ")");
        if (c.Says == "revive by video") ++_reviveTaps;
        _wait = C_AfterTap;
        _unreachable.clear();
      } else if (_unreachable != c.Control->Name()) {
        _unreachable = c.Control->Name();
        Say("cannot reach " + _unreachable + " (" + c.Says + "): something covers it");
      }
    }
    return;
  }
  if (_scene == C_PlayScene || _scene == C_BattleScene) {
    // Judged anew at each look, so the bot also lets go when the HUD closes or the MasterAgent
    // disappears.
    SetFighting(Shown(Screens().Hud) && eng::World::FindObjectOfType<MasterAgent>());
    return;
  }
  if (_scene == C_HomeScene) {
    // Adds up looks in a row with nothing to press: six of 0.25 s reach the 1.5 s limit. A choice
    // in between sets the sum back to zero.
    _homeIdle += C_LookInterval;
    if (_homeIdle >= C_HomeIdleStop) {
      Say(_runsEnded > 0 ? "home after the run, stopping" : "nothing to press at home, stopping");
      eng::Application::Quit();
    }
  }
}

// Relies on SetFighting having checked _bot. A missing config row or floor leaves the bot's
// earlier setting in place.
void AutoPlayer::FightSetUp() {
  FightBot* bot = _bot.Get();
  MasterAgent* agent = eng::World::FindObjectOfType<MasterAgent>();
  ActorRoot* player = agent ? agent->GetComponent<ActorRoot>() : nullptr;
  bot->Player = eng::Ref<ActorRoot>(player);
  if (!player) return;
  // The reach the weapon screen shows for the weapon in hand.
  const int64_t lvId = static_cast<int64_t>(player->CurWeaponId) * 1000 + player->CurWeaponLv;
  // The row key is the weapon id times 1000 plus the level, so weapon 701 at level 3 reads row
  // 701003.
  if (const auto* lv = CfgMgr::Instance()->GetEntry<WeaponLvCfgEntry>(lvId)) bot->Settings.Reach = lv->AttackDis;
  // The floor it stands on, as far as the screen shows it.
  if (_scene == C_BattleScene) {
    // The endless arena's floor.
    if (eng::GameObject* floor = eng::World::Find("Floor"))
      if (auto* mr = floor->GetComponent<eng::MeshRenderer>()) {
        // Mesh size times world scale is the full extent: 10 units at scale 2 are 20 wide, which
        // makes FloorHalf 10.
        const eng::Vec3 size = mr->Size * floor->GetTransform()->LossyScale();
        bot->Settings.Centre = floor->GetTransform()->Position();
        bot->Settings.FloorHalf = 0.5f * eng::Vec2(size.x, size.z);
      }
  } else if (eng::GameObject* ground = eng::World::Find("PveMap")) {
    for (eng::GameObject* o : eng::World::AllObjects()) {
      // The name alone is not enough; the object must also sit under PveMap. The search ends at
      // the first such object, whether or not it has a renderer.
      if (o->Name() != "Ground" || !o->GetTransform()->IsChildOf(ground->GetTransform())) continue;
      if (auto* mr = o->GetComponent<eng::MeshRenderer>()) {
        const eng::Vec3 size = mr->Size * o->GetTransform()->LossyScale();
        bot->Settings.Centre = o->GetTransform()->Position();
        bot->Settings.FloorHalf = 0.5f * eng::Vec2(size.x, size.z);
      }
      break;
    }
  }
}

void AutoPlayer::SetFighting(bool on) {
  if (on == _fighting) return;
  _fighting = on;
  FightBot* bot = _bot.Get();
  if (!bot) return;
  // Set up before enabling, so the bot starts with this fight's player, reach and floor.
  if (on) FightSetUp();
  bot->SetEnabled(on);
  if (!on) {
    Say("hands off the stick");
    return;
  }
  Say("fight");
}

void AutoPlayer::WatchHud() {
  if (_scene != C_PlayScene && _scene != C_BattleScene) return;
  const char* hud = Screens().Hud;
  if (!Shown(hud)) return;
  MasterAgent* agent = eng::World::FindObjectOfType<MasterAgent>();
  ActorRoot* player = agent ? agent->GetComponent<ActorRoot>() : nullptr;
  if (!player) return;
  if (!_sawHud) {
    _sawHud = true;
    Say("sees the fight, hp " + std::to_string(player->CurHp) + "/" + std::to_string(player->MaxHp));
  }
  const double now = eng::Time::TimeSinceStart() - _chapterStart;
  char at[32];
  std::snprintf(at, sizeof at, " at %.1f s", now);
  const std::string hp = ", hp " + std::to_string(player->CurHp) + "/" + std::to_string(player->MaxHp);
  const std::string wave = ShownText(hud, "LevelInfoText");
  // An empty text means the line is not showing. Keeping the last wave then avoids logging it
  // twice when it comes back.
  if (!wave.empty() && wave != _wave) {
    _wave = wave;
    Say("sees " + wave + hp + at);
  }
  // The ducks left, as the counter shows them: each kill is seen here.
  const std::string remain = ShownText(hud, "RemainInfoText");
  if (!remain.empty() && remain != _remain) {
    _remain = remain;
    Say("sees " + remain + at);
  }
  // How crowded the screen is, once a second while the bot fights.
  FightBot* bot = _bot.Get();
  // The counts below come from the bot's last view, so they are logged only while it is fighting.
  if (!_fighting || !bot || now < _nextCrowdLog) return;
  _nextCrowdLog = now + C_CrowdLogEvery;
  int ducks = 0, cursors = static_cast<int>(bot->LastView().Cursors.size());
  for (const BotSeen& s : bot->LastView().Others)
    if (s.Kind == ActorType::NPC && !s.Down) ++ducks;
  Say("sees " + std::to_string(ducks) + " ducks on screen, " + std::to_string(cursors) + " cursors" + hp + at);
}

// Every scene but the endless arena gets the chapter names, home included.
const FightScreens& AutoPlayer::Screens() const { return _scene == C_BattleScene ? C_Endless : C_Chapter; }

void AutoPlayer::ReportEndless() {
  // The over window can stay up for several looks; the flag keeps it to one report until the next
  // fight scene loads.
  if (_reported) return;
  _reported = true;
  ++_runsEnded;
  _endlessEnded = true;
  auto read = [](const char* name) {
    eng::GameObject* go = ScreenTap::Find(C_Endless.Over, name);
    auto* text = go ? go->GetComponent<eng::Text>() : nullptr;
    // Tags are stripped first, or digits inside a colour code could be taken for the number.
    return text ? EndlessReport::NumberIn(PlainText(text->GetText())) : 0;
  };
  EndlessReport r;
  r.Wave = read("CurLevelIdText");
  r.Kills = read("TitleText");
  r.Coins = read("RewardText");
  r.Seconds = eng::Time::TimeSinceStart() - _chapterStart;
  Say("the run is over: " + r.Line());
  std::printf("%s\n", r.Line().c_str());
  std::fflush(stdout);
}

void AutoPlayer::Report() {
  if (_reported) return;
  _reported = true;
  ++_runsEnded;
  UIService* ui = UIService::Instance();
  auto* wnd = ui ? ui->GetWnd<UIPveOverWnd>(UIPveOverWnd::C_WndName) : nullptr;
  // Without the window the line is still printed, with the defaults of PveOverParam.
  const PveOverParam over = wnd ? wnd->Result() : PveOverParam{};
  RunReport r;
  r.Chapter = over.PveId;
  r.Won = over.IsFinished;
  r.Level = over.OverLevelIdx;
  r.Levels = over.TotalLevelCnt;
  r.Kills = over.OverTotalKill;
  r.Coins = over.RewardCoinCnt + over.ExtGotCoinCnt;
  r.Seconds = eng::Time::TimeSinceStart() - _chapterStart;
  Say("the run is over: " + r.Line());
  std::printf("%s\n", r.Line().c_str());
  // Flushed at once so that a program reading the output gets the line before the process ends.
  std::fflush(stdout);
}

}  // namespace game
