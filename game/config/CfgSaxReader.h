#pragma once
// Reads a table file {"_entryList":[{row}, ...]} straight into row records as
// the scanner walks the text, without building the document first. Each
// member value goes through the engine's JSON reader (eng::FromJsonValue), so
// kinds are checked exactly as for any other record; only the document tree
// is skipped, which makes loading the tables several times faster.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgJsonScanner.h"

namespace game {

template <class T>
class CfgSaxReader {
 public:
  // Fills `rows` from the text; answers the reader's message on failure.
  static std::optional<std::string> Read(std::string_view text, std::vector<T>& rows) {
    CfgSaxReader reader(rows);
    std::string syntax;
    bool ok = CfgJsonScanner::Scan(text, reader, &syntax);
    if (reader._error) return reader._error;
    if (!ok) return syntax.empty() ? std::string("not valid JSON") : syntax;
    return std::nullopt;
  }

  // --- the parser's events ---
  bool null() { return Scalar(eng::Json(nullptr)); }
  bool boolean(bool v) { return Scalar(eng::Json(v)); }
  bool number_integer(eng::Json::number_integer_t v) { return Scalar(eng::Json(v)); }
  bool number_unsigned(eng::Json::number_unsigned_t v) { return Scalar(eng::Json(v)); }
  bool number_float(eng::Json::number_float_t v, const eng::Json::string_t&) { return Scalar(eng::Json(v)); }
  bool string(eng::Json::string_t& v) { return Scalar(eng::Json(std::move(v))); }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(eng::Json::string_t& k) {
    if (_skip > 0) return true;
    if (!_capture.empty()) {
      _captureKey = std::move(k);
      return true;
    }
    if (_level == Level::Root) {
      _isListKey = (k == "_entryList");
    } else if (_level == Level::Row) {
      _field = FindField(k);
    }
    return true;
  }

 private:
  enum class Level { Top, Root, List, Row, Done };
  using Setter = std::optional<std::string> (*)(T&, const eng::Json&);
  struct Field {
    std::string_view Name;
    Setter Set;
  };

  template <std::size_t I>
  static std::optional<std::string> SetField(T& row, const eng::Json& v) {
    constexpr auto fields = T::JsonFields();
    return eng::FromJsonValue(v, row.*(std::get<I>(fields).Ptr));
  }
  template <std::size_t... I>
  static constexpr auto MakeFields(std::index_sequence<I...>) {
    constexpr auto fields = T::JsonFields();
    return std::array<Field, sizeof...(I)>{Field{std::get<I>(fields).Name, &SetField<I>}...};
  }
  static constexpr auto C_Fields = MakeFields(std::make_index_sequence<std::tuple_size_v<decltype(T::JsonFields())>>{});

  explicit CfgSaxReader(std::vector<T>& rows) : _rows(rows) {}

  // Rows list their members in the same order, so the next field is the
  // usual answer.
  int FindField(std::string_view name) {
    const int n = static_cast<int>(C_Fields.size());
    for (int k = 0; k < n; ++k) {
      int i = (_lastField + 1 + k) % n;
      if (C_Fields[i].Name == name) return _lastField = i;
    }
    return -1;
  }

  std::string Where() const { return "_entryList[" + std::to_string(_rows.size()) + "]: "; }

  bool Fail(std::string message) {
    if (!_error) _error = std::move(message);
    return false;
  }

  bool Apply(const eng::Json& value) {
    if (_field < 0 || value.is_null()) return true;  // unknown members and nulls keep the default
    if (auto err = C_Fields[_field].Set(_row, value))
      return Fail(Where() + std::string(C_Fields[_field].Name) + ": " + *err);
    return true;
  }

  // Adds a finished value to the value being captured.
  void AddToCapture(eng::Json value) {
    eng::Json* top = _capture.back();
    if (top->is_object()) {
      (*top)[_captureKey] = std::move(value);
    } else {
      top->push_back(std::move(value));
    }
  }

  bool Scalar(eng::Json value) {
    if (_skip > 0) return true;
    if (!_capture.empty()) {
      AddToCapture(std::move(value));
      return true;
    }
    switch (_level) {
      case Level::Top:
      case Level::Done:
        return Fail("expected an object with _entryList");
      case Level::Root:
        if (_isListKey && !value.is_null()) return Fail("_entryList: expected a list");
        return true;
      case Level::List:
        return Fail(Where() + "expected an object");
      case Level::Row:
        return Apply(value);
    }
    return true;
  }

  bool Open(bool isObject) {
    if (_skip > 0) {
      ++_skip;
      return true;
    }
    eng::Json fresh = isObject ? eng::Json::object() : eng::Json::array();
    if (!_capture.empty()) {
      AddToCapture(std::move(fresh));
      eng::Json* top = _capture.back();
      _capture.push_back(top->is_object() ? &(*top)[_captureKey] : &top->back());
      return true;
    }
    switch (_level) {
      case Level::Top:
        if (!isObject) return Fail("expected an object with _entryList");
        _level = Level::Root;
        return true;
      case Level::Root:
        if (_isListKey) {
          if (isObject) return Fail("_entryList: expected a list");
          _rows.clear();  // a repeated member replaces the earlier list
          _level = Level::List;
          return true;
        }
        _skip = 1;  // some other member of the file
        return true;
      case Level::List:
        if (!isObject) return Fail(Where() + "expected an object");
        _row = T{};
        _lastField = -1;
        _level = Level::Row;
        return true;
      case Level::Row:
        if (_field < 0) {
          _skip = 1;
          return true;
        }
        _captured = std::move(fresh);
        _capture.push_back(&_captured);
        return true;
      case Level::Done:
        return Fail("expected an object with _entryList");
    }
    return true;
  }

  bool Close() {
    if (_skip > 0) {
      --_skip;
      return true;
    }
    if (!_capture.empty()) {
      _capture.pop_back();
      if (_capture.empty()) return Apply(_captured);
      return true;
    }
    switch (_level) {
      case Level::Row:
        _rows.push_back(std::move(_row));
        _level = Level::List;
        return true;
      case Level::List:
        _level = Level::Root;
        _isListKey = false;
        return true;
      case Level::Root:
        _level = Level::Done;
        return true;
      default:
        return Fail("unbalanced JSON");
    }
  }

  std::vector<T>& _rows;
  std::optional<std::string> _error;
  Level _level = Level::Top;
  bool _isListKey = false;
  int _skip = 0;         // open containers of a value that is being ignored
  int _field = -1;       // member of the current row, or -1 when unknown
  int _lastField = -1;
  T _row{};
  eng::Json _captured;   // a list or object member value, built as it is read
  std::vector<eng::Json*> _capture;
  std::string _captureKey;
};

}  // namespace game
