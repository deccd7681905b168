#pragma once
// The autoplayer's hands on the real-name screens. With an identity given
// (`--autoplay-identity NAME,ID`) it fills the form as a person does: taps
// the name field, types the name key by key, taps the id field, types the
// number, taps confirm. Keys go through the event system's text input, the
// path a keyboard or an IME takes to a focused field. The log shows what it
// typed only as stars.
//
// A submission the form keeps (a refused identity, a busy service) answers
// with an error dialog; it is pressed again once the dialog and the lock-out
// are over, a few times, then it gives up and ends the process. Without an
// answer on the screen it waits: the service is still being asked. On the minors' notice it presses the only
// button there is.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class RealNameFormPlayer : public eng::Component {
 public:
  // A typist's pace between two keys.
  static constexpr float C_KeyInterval = 0.05f;
  // From the answer to a submission the form kept (its error dialog): past
  // the dialog and the 3 s lock-out.
  static constexpr float C_RetryAfter = 4.f;
  static constexpr int C_Submissions = 3;

  // The identity it enters; empty when none was given.
  static inline std::string S_Name;
  static inline std::string S_Id;
  // Takes "NAME,ID" (spaces around either part dropped); false, changing
  // nothing, unless both parts are there with one comma between.
  static bool SetIdentity(const std::string& nameCommaId);
  // What the log shows for an entry: a star per character.
  static std::string Stars(const std::string& text);

  void Update() override;

 private:
  enum class StepType {
    Look,  // waits for the form
    TapName,
    TypeName,
    TapId,
    TypeId,
    Submit,
    Submitted,  // waits for the form to go, or to try again
    GaveUp,
  };

  // Taps the field and starts typing into it; false when it is not there yet.
  bool Focus(const char* field, const std::string& says);
  // Types the next key of text into field; true once all of it is in.
  bool TypeKey(const char* field, const std::string& text, const std::string& what);

  StepType _step = StepType::Look;
  float _wait = 0;
  size_t _typed = 0;  // characters of the current entry already typed
  int _submissions = 0;
  bool _answered = false;  // the current submission's error dialog showed
  double _answeredAt = 0;
  bool _saidNoIdentity = false;
  bool _quitTapped = false;
};

}  // namespace game
