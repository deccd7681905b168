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

  // An empty text counts as containing a banned word. Spaces and '&' are
  // dropped and letters lowered before matching.
  bool HasSensitiveWords(std::u16string_view content) const;
  bool HasSensitiveWords(std::string_view contentUtf8) const;

  // Frees the whole tree; the filter then matches nothing.
  void Destroy();

  // Characters dropped from a text before matching.
  static constexpr std::u16string_view removeChars = u" &";

 private:
  struct Builder {
    char16_t data[C_MaxWordLength] = {};
    int length = 0;
  };
  void Insert(const Builder& w);

  WordNode _rootNode;
};

}  // namespace game
