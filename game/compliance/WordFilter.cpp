#include "game/compliance/WordFilter.h"

#include "engine/core/Log.h"
#include "game/compliance/StringHelper.h"

namespace game {

std::unique_ptr<WordFilter> WordFilter::Create(std::u16string_view listText) {
  auto filter = std::make_unique<WordFilter>();
  Builder word;
  for (char16_t u : listText) {
    if (u == u',') {
      if (word.length > 0) filter->Insert(word);
      word.length = 0;
      continue;
    }
    if (word.length < C_MaxWordLength) {
      word.data[word.length++] = u;
    } else {
      // Every dropped unit reports the word as it is kept.
      eng::Log::Error(StringHelper::ToUtf8(std::u16string_view(word.data, C_MaxWordLength)));
    }
  }
  return filter;
}

std::unique_ptr<WordFilter> WordFilter::Create(std::string_view listTextUtf8) {
  return Create(StringHelper::ToUtf16(listTextUtf8));
}

void WordFilter::Insert(const Builder& w) {
  WordNode* node = &_rootNode;
  for (int i = 0; i < w.length; ++i) {
    WordNodeKeyValue* child = node->wordNodeMap.TryGetNodeKeyValue(w.data[i]);
    if (!child) child = node->wordNodeMap.AddNode(w.data[i], w.data[i]);
    node = &child->value;
  }
  node->isEnd = true;
}

bool WordFilter::HasSensitiveWords(std::u16string_view content) const {
  if (content.empty()) return true;
  for (const std::u16string& form : StringHelper::FormsForMatching(content, removeChars))
    if (Matches(form)) return true;
  return false;
}

bool WordFilter::Matches(std::u16string_view t) const {
  const WordNode* node = &_rootNode;
  const size_t n = t.size();
  size_t start = 0, i = 0;
  while (start < n) {
    const WordNodeKeyValue* child = i < n ? node->wordNodeMap.TryGetNodeKeyValue(t[i]) : nullptr;
    if (child) {
      node = &child->value;
      if (node->isEnd) return true;
      ++i;
    } else {
      // Start again one unit after the start of the failed match; this
      // includes a match cut off by the end of the text, so a short word
      // inside a longer word's path ("b" in "ab" against "abc") is found.
      node = &_rootNode;
      i = ++start;
    }
  }
  return false;
}

bool WordFilter::HasSensitiveWords(std::string_view contentUtf8) const {
  if (contentUtf8.empty()) return true;
  return HasSensitiveWords(StringHelper::ToUtf16(contentUtf8));
}

void WordFilter::Destroy() {
  _rootNode.wordNodeMap.Destroy();
  _rootNode.isEnd = false;
}

}  // namespace game
