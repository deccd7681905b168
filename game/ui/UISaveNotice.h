#pragma once
// What the player is told when progress cannot be saved, for the whole run
// (made from the template "UISaveNotice", kept across scenes, above every
// other canvas and never in the way of a tap):
// - a banner at the top while the store refuses writes or cannot take them
//   (a full disk, an I/O error, a read-only store): what was played is kept
//   in memory and retried every 2 s of real time; once it is stored the
//   banner goes and a tip says so;
// - a banner for the whole launch when the saves exist but cannot be opened
//   (the launch plays on a store in memory and never writes over them);
// - at boot, before anything is read from such a store, a question: try the
//   saves again, or play on without saving.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UISaveNotice : public KeptInstance<UISaveNotice> {
 public:
  static constexpr const char* C_TemplatePath = "UISaveNotice";
  static constexpr float C_RetrySeconds = 2.f;
  static inline const std::string C_UnsavedText = "进度暂时无法保存（存储空间可能已满），腾出空间后会自动保存。";
  static inline const std::string C_UnreadableText = "存档暂时无法读取：本次进度不会保存，原存档不会被改动。";
  static inline const std::string C_SavedTip = "进度已保存";

  eng::Ref<eng::GameObject> Banner;
  eng::Ref<eng::Text> BannerText;
  eng::Ref<eng::GameObject> Panel;
  eng::Ref<UIButton> RetryBtn;
  eng::Ref<UIButton> ContinueBtn;

  static void Reflect(eng::TypeInfo& t);
  void OnCreate() override;
  void Update() override;

  // Runs next at once unless the saves cannot be opened; then asks first
  // (next runs after a retry that opened them, or after "play on").
  void AskWhenUnreadable(std::function<void()> next);
  bool IsBannerShown() const;
  bool IsPanelShown() const;

 private:
  void ShowBanner(const std::string* text);
  void OnRetry();
  void OnContinue();

  std::function<void()> _next;
  eng::Subscription _retryHook;
  eng::Subscription _continueHook;
  float _sinceRetry = 0;
  bool _wasUnsaved = false;
};

}  // namespace game
