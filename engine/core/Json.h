/*
 * Converts records to and from JSON text by choosing a branch for each member's type at compile
 * time and recursing into nested values. Writing goes from JsonWrite through ToJsonValue to a
 * compact dump; reading goes from JsonRead through JsonParse to FromJsonValue, which fills a copy
 * of the record. Errors come back as text, and each level puts its member name, index or key in
 * front, as in "Items: [1]: Lv: expected a number".
 */
#pragma once
// JSON for plain records. A record lists its members once:
//
//   struct WeaponInfo {
//     int Id = 0;
//     int Lv = 1;
//     static constexpr auto JsonFields() {
//       return std::tuple{DB_JF(WeaponInfo, Id), DB_JF(WeaponInfo, Lv)};
//     }
//   };
//
// JsonWrite writes the members in that order with the member names as keys.
// JsonRead starts from the record passed in (its defaults), overwrites the
// members present, ignores unknown members and reports a member of the wrong
// kind as an error; on any error the record is left as it was.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/MathTypes.h"

namespace eng {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

template <class C, class M>
struct JField {
  const char* Name;
  M C::*Ptr;
};

// The key is the member's spelling in the source, so renaming a member changes the JSON and older
// data no longer fills it.
#define DB_JF(Type, member) ::eng::JField<Type, decltype(Type::member)>{#member, &Type::member}

template <class T>
concept JsonRecord = requires { T::JsonFields(); };

struct JsonError {
  std::string Message;
};

// Parses text; absent (with the reason in *error) when it is not JSON.
std::optional<Json> JsonParse(std::string_view text, std::string* error = nullptr);

namespace jsondetail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
// Matches only maps with std::string keys and the default ordering; reading into any other map
// fails to compile.
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};
}  // namespace jsondetail

template <class T>
OrderedJson ToJsonValue(const T& v);

// Reads one value; returns the reason when j is of the wrong kind.
template <class T>
std::optional<std::string> FromJsonValue(const Json& j, T& out);

template <class T>
OrderedJson ToJsonValue(const T& v) {
  if constexpr (JsonRecord<T>) {
    OrderedJson o = OrderedJson::object();
    // The fold runs left to right and ordered_json keeps insertion order, which is what puts the
    // keys in the order JsonFields lists them.
    std::apply([&](auto&&... f) { ((o[f.Name] = ToJsonValue(v.*(f.Ptr))), ...); }, T::JsonFields());
    return o;
  } else if constexpr (jsondetail::IsVector<T>::value) {
    OrderedJson a = OrderedJson::array();
    for (const auto& e : v) a.push_back(ToJsonValue(e));
    return a;
  } else if constexpr (jsondetail::IsStringMap<T>::value) {
    OrderedJson o = OrderedJson::object();
    for (const auto& [k, e] : v) o[k] = ToJsonValue(e);
    return o;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return OrderedJson{{"x", v.x}, {"y", v.y}};
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return OrderedJson{{"x", v.x}, {"y", v.y}, {"z", v.z}};
  } else if constexpr (std::is_enum_v<T>) {
    return OrderedJson(static_cast<std::underlying_type_t<T>>(v));
  } else {
    // A NaN or infinite number is dumped as null, which a record member reads back as absent.
    return OrderedJson(v);
  }
}

template <class T>
std::optional<std::string> FromJsonValue(const Json& j, T& out) {
  // Must come before the integral branch, since bool is an integral type too and would otherwise
  // accept numbers.
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    // Goes through the underlying integer, so only its range is checked, not whether an enumerator
    // has that value.
    std::underlying_type_t<T> raw{};
    if (auto e = FromJsonValue(j, raw)) return e;
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number()) return "expected a number";
    double d = j.get<double>();
    // Whole numbers are compared as 64-bit integers because a double is exact only up to 2^53:
    // 9007199254740993 would turn into 9007199254740992.
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        // The parser stores non-negative whole numbers as unsigned, so this is the usual path: 300
        // for a uint8_t exceeds 255 and is refused.
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return "number out of range";
        out = static_cast<T>(u);
        return std::nullopt;
      }
      auto i = j.get<int64_t>();
      // For an unsigned T the minimum is 0, so -1 is refused here rather than wrapping to a huge
      // value.
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return "number out of range";
      out = static_cast<T>(i);
      return std::nullopt;
    }
    // Numbers written with a fraction or exponent land here: 3.0 is accepted as 3, while 3.5 is
    // refused.
    if (!std::isfinite(d) || d != std::trunc(d)) return "expected a whole number";
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
      return "number out of range";
    out = static_cast<T>(d);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return "expected a number";
    const double d = j.get<double>();
    // A double past the type's range has no value of it (undefined to convert).
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return "number out of range";
    out = static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return "expected a text";
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
    if (!j.is_object()) return "expected an object with x, y(, z)";
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < T::length(); ++i) {
      auto it = j.find(names[i]);
      // A missing or null coordinate keeps the value already in out, so {"x": 5} changes x alone.
      if (it == j.end() || it->is_null()) continue;
      if (auto e = FromJsonValue(*it, out[i])) return std::string(names[i]) + ": " + *e;
    }
  } else if constexpr (jsondetail::IsVector<T>::value) {
    if (!j.is_array()) return "expected a list";
    // Filled aside and moved in at the end, so a bad element leaves out untouched. The list
    // replaces the old one instead of merging, and each element starts from its type's defaults.
    T result;
    result.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type e{};
      if (auto err = FromJsonValue(j[i], e)) return "[" + std::to_string(i) + "]: " + *err;
      result.push_back(std::move(e));
    }
    out = std::move(result);
  } else if constexpr (jsondetail::IsStringMap<T>::value) {
    if (!j.is_object()) return "expected an object";
    // As with lists, the map read replaces the old one entirely; keys that were only in the old
    // map are gone.
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type e{};
      if (auto err = FromJsonValue(it.value(), e)) return it.key() + ": " + *err;
      result[it.key()] = std::move(e);
    }
    out = std::move(result);
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return "expected an object";
    std::optional<std::string> err;
    std::apply(
        [&](auto&&... f) {
          (([&] {
             // A fold cannot break out early, so after the first error the remaining members are
             // skipped one by one.
             if (err) return;
             auto it = j.find(f.Name);
             if (it == j.end() || it->is_null()) return;
             // Writes straight into out, so members before a bad one are already changed when the
             // error returns; JsonRead passes a copy for this reason.
             if (auto e = FromJsonValue(*it, out.*(f.Ptr))) err = std::string(f.Name) + ": " + *e;
           }()),
           ...);
        },
        T::JsonFields());
    return err;
  } else {
    // The condition depends on T so that it fails only when this branch is instantiated, not
    // whenever the header is included.
    static_assert(sizeof(T) == 0, "type not readable from JSON");
  }
  return std::nullopt;
}

template <JsonRecord T>
std::string JsonWrite(const T& record) {
  // Writes one line without indentation and leaves non-ASCII characters as they are. Invalid UTF-8
  // in a string becomes the replacement character; the default handler would throw.
  return ToJsonValue(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

template <JsonRecord T>
std::optional<JsonError> JsonRead(std::string_view text, T& record) {
  std::string why;
  auto j = JsonParse(text, &why);
  if (!j) return JsonError{why};
  // Starting from the caller's record is what keeps its values for absent members, and reading
  // into a copy is what leaves it unchanged on error. T must therefore be copyable.
  T copy = record;
  if (auto e = FromJsonValue(*j, copy)) return JsonError{*e};
  record = std::move(copy);
  return std::nullopt;
}

}  // namespace eng
