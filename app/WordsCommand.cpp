// duckbrawl words check|nickname TEXT: the name filter from the command
// line, for support and for trying list changes.
#include <iostream>

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/compliance/NicknameFilter.h"
#include "game/compliance/SensitiveWordsDetectSys.h"

namespace app {
namespace {

// Shared by the error text in RunWords and the command registration, so the two can't drift apart.
constexpr const char* C_WordsUsage = "words check|nickname TEXT [--assets DIR]";

// Returns 2 for wrong arguments, 1 when there is no filter and 0 for either verdict, so a script
// has to read standard output to tell "banned" from "clean". The size test counts the command
// word: words, the mode and TEXT make three, so a text with spaces must be quoted.
int RunWords(const AppOptions& o) {
  const auto& p = o.Positional;
  if (p.size() != 3 || (p[1] != "check" && p[1] != "nickname")) {
    std::cerr << "usage: duckbrawl " << C_WordsUsage << "\n";
    return 2;
  }
  // Set before the word system is first used here, because the list is looked for under this root.
  eng::Resources::SetRoot(AssetsDir(o));
  auto* words = game::SensitiveWordsDetectSys::Instance();
  if (!words->HasFilter()) {
    std::cerr << "duckbrawl words: no word list under " << eng::Resources::Root() << "\n";
    return 1;
  }
  if (p[1] == "check") {
    std::cout << (words->IsContainedSensitiveWords(p[2]) ? "banned" : "clean") << "\n";
  } else {
    auto v = game::NicknameFilter::Check(p[2]);
    // Any verdict other than Banned prints the name that Check handed back, not the text typed in.
    std::cout << (v.Verdict == game::NicknameVerdictType::Banned ? std::string("banned") : v.Name) << "\n";
  }
  return 0;
}

const bool S_WordsCommandRegistered = [] {
  AddCommand("words", {}, RunWords, C_WordsUsage);
  return true;
}();

}  // namespace
}  // namespace app
