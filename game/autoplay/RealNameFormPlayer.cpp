/*
 * Works through the real-name form as a step machine that Update advances by at most one tap or
 * one key each time _wait runs out. The steps go from Look through name and id to Submit and
 * Submitted, which leads back to Submit for a retry, to GaveUp, or to Look once the form has gone.
 * Focus and TypeKey do the work on a field and share _typed and _wait. Typing relies on the tapped
 * field holding the event system's focus, so a lost focus sends the machine back to the tap step.
 */
#include "game/autoplay/RealNameFormPlayer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/ScreenTap.h"

namespace game {

namespace {
// The real-name screens, by the names a person reads them by.
constexpr const char* C_Ui = "ZentAddictionUI";
// TypeKey tells the two fields apart by comparing this pointer, not the text, so callers have to
// pass these constants themselves.
constexpr const char* C_NameField = "InputName";
constexpr const char* C_IdField = "InputCard";

void SayForm(const std::string& what) { eng::Log::Info("autoplay: " + what); }

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  // Blank text has no first character to cut from, so it ends here as an empty string, which
  // SetIdentity then refuses.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

// Both parts are checked before either is stored. " A B , 12 " gives "A B" and "12", as spaces
// inside a part stay; "A," and "A,1,2" are refused.
bool RealNameFormPlayer::SetIdentity(const std::string& nameCommaId) {
  const size_t comma = nameCommaId.find(',');
  if (comma == std::string::npos || nameCommaId.find(',', comma + 1) != std::string::npos) return false;
  std::string name = Trim(nameCommaId.substr(0, comma));
  std::string id = Trim(nameCommaId.substr(comma + 1));
  if (name.empty() || id.empty()) return false;
  S_Name = std::move(name);
  S_Id = std::move(id);
  return true;
}

std::string RealNameFormPlayer::Stars(const std::string& text) {
  // Counts decoded characters, not bytes, so a character stored in several bytes still shows as
  // one star.
  return std::string(eng::RichText::Decode(text).size(), '*');
}

bool RealNameFormPlayer::Focus(const char* field, const std::string& says) {
  eng::GameObject* f = ScreenTap::Find(C_Ui, field);
  if (!f || !ScreenTap::Tap(f)) return false;
  SayForm(std::string("tap ") + field + " (" + says + ")");
  // Both entries share this counter. Left at the name's length, it would make the id start in the
  // middle.
  _typed = 0;
  _wait = AutoPlayer::C_AfterTap;
  return true;
}

// Sends one character per call and returns true only on a later call that finds nothing left to
// send. The last key therefore gets its interval before the field is read back.
bool RealNameFormPlayer::TypeKey(const char* field, const std::string& text, const std::string& what) {
  eng::GameObject* f = ScreenTap::Find(C_Ui, field);
  auto* input = f ? f->GetComponent<eng::InputField>() : nullptr;
  if (!input || eng::EventSystem::CurrentSelectedGameObject() != f) {
    // The tap did not take (or something took the focus): tap again.
    _step = field == C_NameField ? StepType::TapName : StepType::TapId;
    return false;
  }
  const std::u32string keys = eng::RichText::Decode(text);
  if (_typed < keys.size()) {
    eng::EventSystem::InjectText(eng::RichText::Encode(keys.substr(_typed, 1)));
    ++_typed;
    _wait = C_KeyInterval;
    return false;
  }
  SayForm("typed " + Stars(text) + " into " + field + " (" + what + ")");
  // A field that took fewer or more characters is only logged; the entry still counts as done.
  const size_t took = eng::RichText::Decode(input->GetText()).size();
  if (took != keys.size())
    SayForm(std::string(field) + " took " + std::to_string(took) + " of the " + std::to_string(keys.size()) +
        " characters");
  return true;
}

void RealNameFormPlayer::Update() {
  // Unscaled time keeps the form moving when the game's time scale is zero.
  _wait -= eng::Time::UnscaledDeltaTime();
  if (_wait > 0) return;
  // The default pause, set before any step runs; a tap or a key replaces it with its own.
  _wait = AutoPlayer::C_LookInterval;

  // The minors' notice is final: its one button quits.
  if (ScreenTap::Find(C_Ui, "childTipPanel")) {
    if (_quitTapped) return;
    // A tap that does not reach the button leaves _quitTapped false, so it is tried again at the
    // next look.
    if (eng::GameObject* quit = ScreenTap::Find("childTipPanel", "Btn_quitGame"); quit && ScreenTap::Tap(quit)) {
      SayForm("tap Btn_quitGame (the minors' notice: quit)");
      _quitTapped = true;
      _wait = AutoPlayer::C_AfterTap;
    }
    return;
  }
  eng::GameObject* form = ScreenTap::Find(C_Ui, "RealNameCheckPanel");
  if (!form) {
    // Only a form that goes after a submission counts as finished. In the other steps the machine
    // keeps its place.
    if (_step == StepType::Submitted) {
      SayForm("the real-name form is gone");
      _step = StepType::Look;
    }
    return;
  }
  // An error shows for a moment over the form: it is the answer to a
  // submission the form kept. Read it, then go on.
  if (ScreenTap::Find(C_Ui, "Dialog")) {
    // Only the first sight of the dialog sets the time, so C_RetryAfter runs from when it
    // appeared, not from when it closed.
    if (_step == StepType::Submitted && !_answered) {
      _answered = true;
      _answeredAt = eng::Time::RealtimeSinceStartup();
    }
    return;
  }

  switch (_step) {
    case StepType::Look:
      if (S_Name.empty() || S_Id.empty()) {
        if (!_saidNoIdentity) SayForm("sees the real-name form, has no identity to enter (--autoplay-identity NAME,ID)");
        _saidNoIdentity = true;
        return;
      }
      // Each newly met form gets the full number of submissions, and the name is tapped in the
      // same update.
      _submissions = 0;
      _step = StepType::TapName;
      [[fallthrough]];
    case StepType::TapName:
      if (Focus(C_NameField, "the name field")) _step = StepType::TypeName;
      return;
    case StepType::TypeName:
      if (TypeKey(C_NameField, S_Name, "the name")) _step = StepType::TapId;
      return;
    case StepType::TapId:
      if (Focus(C_IdField, "the id field")) _step = StepType::TypeId;
      return;
    case StepType::TypeId:
      if (TypeKey(C_IdField, S_Id, "the id number")) _step = StepType::Submit;
      return;
    case StepType::Submit:
      if (eng::GameObject* ok = ScreenTap::Find(C_Ui, "Btn_define"); ok && ScreenTap::Tap(ok)) {
        ++_submissions;
        SayForm("tap Btn_define (submit the identity, " + std::to_string(_submissions) + " of " +
            std::to_string(C_Submissions) + ")");
        // Clears the answer to the previous submission, which would otherwise pass for an answer
        // to this one and bring on a retry too early.
        _answered = false;
        _step = StepType::Submitted;
        _wait = AutoPlayer::C_AfterTap;
      }
      return;
    case StepType::Submitted:
      // No answer on the screen yet: the service is still being asked.
      if (!_answered || eng::Time::RealtimeSinceStartup() - _answeredAt < C_RetryAfter) return;
      // With a limit of 3, the first and second answers lead to another try and the third ends the
      // run.
      if (_submissions < C_Submissions) {
        _step = StepType::Submit;  // the fields keep their entries
        return;
      }
      SayForm("the real-name form kept the identity " + std::to_string(_submissions) + " times, stopping");
      // Set before quitting, so an Update that still follows neither submits nor quits again.
      _step = StepType::GaveUp;
      eng::Application::Quit();
      return;
    case StepType::GaveUp:
      return;
  }
}

}  // namespace game
