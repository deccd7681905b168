#pragma once
// The real-name check's screens, on a copy of the template "ZentAddictionUI":
// the identity form, the minors' notice (its only button quits), a short
// error dialog and a spinner while the service is asked. Both the manager
// object and the copy live across scene loads; there is one at a time.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

namespace eng {
class InputField;
class Text;
class Image;
}  // namespace eng

namespace game {

class UIButton;

class AntiAddictionUIMgr : public eng::Component {
 public:
  static constexpr const char* C_ObjectName = "AntiAddictionUIMgr";
  static constexpr const char* C_TemplatePath = "ZentAddictionUI";
  static constexpr float C_DialogSeconds = 1.25f;

  // The template copy.
  static inline eng::Ref<eng::GameObject> ZentAddictionUI;

  eng::Ref<eng::InputField> InputName;
  eng::Ref<eng::InputField> InputCard;
  eng::Ref<UIButton> Btn_define;
  eng::Ref<eng::GameObject> RealNameCheckPanel;
  eng::Ref<eng::GameObject> childTipPanel;
  eng::Ref<UIButton> Btn_quitGame;
  eng::Ref<eng::GameObject> Dialog;
  eng::Ref<eng::Text> dialogtext;
  eng::Ref<eng::Image> loading;
  // What was entered last in each field (the fields show it masked).
  std::string userName;
  std::string cardId;
  // Called by the confirm button with the name, the card number and the user id.
  std::function<void(const std::string&, const std::string&, const std::string&)> SendUserInfo;

  // Makes the manager and the template copy when there are none.
  static AntiAddictionUIMgr* GetInstance();
  static bool HasInstance();

  // Finds the parts, hides every panel, starts the spinner and wires the
  // fields and the confirm button (which sends with userid).
  void Init(const std::string& userid);
  void StartReName();
  void IsOnChild();
  // Shows msg for a moment; dropped while a dialog is showing.
  void OnRealNameParamFail(const std::string& msg);
  // Removes the copy and the manager; GetInstance makes them anew.
  void OnRealNameSueecess();

  void OnDestroy() override;

  // How an entry is shown once editing ends: the first character of a name,
  // the first three and last two of a card number, stars for the rest.
  static std::string MaskName(const std::string& name);
  static std::string MaskCard(const std::string& card);

 private:
  void OnNameEnd(const std::string& text);
  void OnCardEnd(const std::string& text);
  // Wipes the entries kept for the next submission.
  void ForgetEntries();

  std::string _userid;
  eng::TweenPtr _spin;
  eng::Subscription _nameEnd, _cardEnd, _confirm, _quit;
};

}  // namespace game
