#pragma once
// Banned-word matching over UTF-16 code units: a character tree built once
// from the list text, searched from every start position of a text.
#include <memory>
#include <string>
#include <string_view>

#include "game/compliance/WordNode.h"

namespace game {

class WordFilter {
 public:
  // The longest word the list may hold; longer entries are cut.
  static constexpr int C_MaxWordLength = 21;

  // listText is a sequence of comma-terminated words; text after the last
  // comma is not a word. Words go in exactly as written.
  static std::unique_ptr<WordFilter> Create(std::u16string_view listText);
  static std::unique_ptr<WordFilter> Create(std::string_view listTextUtf8);

  WordFilter() = default;
  ~WordFilter() { Destroy(); }
  WordFilter(const WordFilter&) = delete;
  WordFilter& operator=(const WordFilter&) = delete;

  // An empty text counts as containing a banned word. The text is matched as
  // StringHelper::FormsForMatching leaves it (invisible characters, white
  // space and '&' dropped, compatibility forms folded, letters lowered; in
  // the stored order and in the order shown).
  bool HasSensitiveWords(std::u16string_view content) const;
  bool HasSensitiveWords(std::string_view contentUtf8) const;

  // Frees the whole tree; the filter then matches nothing.
  void Destroy();

  // Characters dropped from a text before matching, besides the invisible ones.
  static constexpr std::u16string_view removeChars = u" &";

 private:
  struct Builder {
    char16_t data[C_MaxWordLength] = {};
    int length = 0;
  };
  void Insert(const Builder& w);
  // Whether a normalised text holds a listed word.
  bool Matches(std::u16string_view normalised) const;

  WordNode _rootNode;
};

}  // namespace game
