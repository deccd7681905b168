#pragma once
// Tables. CfgCategory<> is the untyped base every loaded table is kept as;
// CfgCategory<T> holds rows of type T in file order plus an id index.
//
// A table file is {"_entryList":[{row}, ...]}; each row member is named as
// the row field. Missing members keep their defaults, unknown ones are
// ignored, a member of the wrong kind fails the whole table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/config/CfgClass.h"
#include "game/config/CfgSaxReader.h"
#include "game/config/ICfgEntry.h"

namespace game {

template <class T = void>
class CfgCategory;

template <>
class CfgCategory<void> {
 public:
  static constexpr std::string_view C_ClassName = "CfgCategory";

  virtual ~CfgCategory() = default;
  // The id index points into the row list, so tables are never copied.
  CfgCategory(const CfgCategory&) = delete;
  CfgCategory& operator=(const CfgCategory&) = delete;
  // The whole table as JSON text.
  virtual std::string ToString() const { return "{\"_entryList\":[]}"; }
  virtual CfgClass EntryType() const = 0;
  virtual const ICfgEntry* TryGet(int64_t id) const { return nullptr; }
  // Builds the id index.
  virtual void Init() {}
  virtual void UnInit() {}
  virtual int GetEntryCnt() const { return 0; }
  // The row at a list position as the base row type (absent past the end).
  virtual const ICfgEntry* GetEntryAt(int index) const { return nullptr; }
  // Fills the rows from the text of a table file; answers the reader's
  // message when the text does not fit, leaving the table empty.
  virtual std::optional<std::string> ReadText(std::string_view text) = 0;
  // For the table tool: the row members in declaration order (Id first), and
  // whether one row object reads as a row (the reader's message if not).
  virtual std::vector<std::string_view> FieldNames() const = 0;
  virtual std::optional<std::string> CheckRow(const eng::Json& row) const = 0;

 protected:
  CfgCategory() = default;
};

template <class T>
class CfgCategory : public CfgCategory<void> {
 public:
  using EntryClass = T;

  CfgClass EntryType() const override { return CfgClass::Of<T>(); }

  std::string ToString() const override {
    eng::OrderedJson list = eng::OrderedJson::array();
    for (const T& e : _entryList) list.push_back(eng::ToJsonValue(e));
    eng::OrderedJson o = eng::OrderedJson::object();
    o["_entryList"] = std::move(list);
    return o.dump(-1, ' ', false, eng::OrderedJson::error_handler_t::replace);
  }

  void Init() override {
    _itemDic.clear();
    _itemDic.reserve(_entryList.size());
    // A later row with the same id replaces an earlier one; both stay listed.
    for (const T& e : _entryList) _itemDic[static_cast<int64_t>(e.Id)] = &e;
  }

  const T* TryGet(int64_t id) const override {
    auto it = _itemDic.find(id);
    return it == _itemDic.end() ? nullptr : it->second;
  }

  const T* GetByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _entryList.size()) return nullptr;
    return &_entryList[static_cast<size_t>(index)];
  }
  const ICfgEntry* GetEntryAt(int index) const override { return GetByIndex(index); }

  // The rows in file order; read-only for callers.
  const std::vector<T>& GetAll() const { return _entryList; }
  int GetEntryCnt() const override { return static_cast<int>(_entryList.size()); }

  // Id of the last row in file order (not the largest id). An empty table has
  // none: that is a data error, logged, answered with 0.
  int GetMaxId() const {
    if (_entryList.empty()) {
      eng::Log::Error(std::string("GetMaxId of an empty table: ") + std::string(T::C_ClassName));
      return 0;
    }
    return _entryList.back().Id;
  }

  std::optional<std::string> ReadText(std::string_view text) override {
    _entryList.clear();
    _itemDic.clear();
    std::vector<T> rows;
    if (auto err = CfgSaxReader<T>::Read(text, rows)) return err;
    _entryList = std::move(rows);
    return std::nullopt;
  }

  std::vector<std::string_view> FieldNames() const override {
    std::vector<std::string_view> names;
    std::apply([&](auto&&... f) { (names.push_back(f.Name), ...); }, T::JsonFields());
    return names;
  }

  std::optional<std::string> CheckRow(const eng::Json& row) const override {
    T r{};
    return eng::FromJsonValue(row, r);
  }

 protected:
  CfgCategory() = default;
  std::vector<T> _entryList;
  std::unordered_map<int64_t, const T*> _itemDic;
};

}  // namespace game
