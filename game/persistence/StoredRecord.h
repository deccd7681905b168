#pragma once
// Reading a stored record member by member, so that one damaged member costs
// only itself: a member of the wrong kind (or out of range) keeps its default
// and is noted. A list of records is read element by element; an element that
// is not an object is dropped. Only a text that is not a JSON object makes the
// whole record unreadable.
//
// A record that Load repaired or replaced is written over at the next save,
// so the stores first keep the stored text under "<key>.damaged-<seconds>".
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"

namespace game {

// What a load changed in a record, one line per member.
using RecordRepairs = std::vector<std::string>;

template <eng::JsonRecord T>
void ReadRecordMembers(const eng::Json& object, T& record, RecordRepairs& repairs, const std::string& where = {});

namespace storeddetail {
template <class M>
struct IsRecordList : std::false_type {};
template <class E, class A>
struct IsRecordList<std::vector<E, A>> : std::bool_constant<eng::JsonRecord<E>> {};

template <class M>
void ReadMember(const eng::Json& object, const char* name, M& member, RecordRepairs& repairs,
                const std::string& where) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return;
  const std::string path = where + name;
  if constexpr (IsRecordList<M>::value) {
    if (!it->is_array()) {
      repairs.push_back(path + ": not a list, left at its default");
      return;
    }
    M list;
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string at = path + "[" + std::to_string(i) + "]";
      if (!(*it)[i].is_object()) {
        repairs.push_back(at + ": not an object, dropped");
        continue;
      }
      typename M::value_type element{};
      ReadRecordMembers((*it)[i], element, repairs, at + ".");
      list.push_back(std::move(element));
    }
    member = std::move(list);
  } else {
    M value = member;
    if (auto error = eng::FromJsonValue(*it, value))
      repairs.push_back(path + ": " + *error + ", left at its default");
    else
      member = std::move(value);
  }
}
}  // namespace storeddetail

template <eng::JsonRecord T>
void ReadRecordMembers(const eng::Json& object, T& record, RecordRepairs& repairs, const std::string& where) {
  std::apply([&](auto&&... f) { (storeddetail::ReadMember(object, f.Name, record.*(f.Ptr), repairs, where), ...); },
             T::JsonFields());
}

// Reads text over record's defaults; the reason when the text is no JSON
// object (record untouched then).
template <eng::JsonRecord T>
std::optional<std::string> ReadStoredRecord(std::string_view text, T& record, RecordRepairs& repairs) {
  std::string why;
  auto json = eng::JsonParse(text, &why);
  if (!json) return why;
  if (!json->is_object()) return std::string("expected an object");
  ReadRecordMembers(*json, record, repairs);
  return std::nullopt;
}

// Logs "------Load KEY Repaired------>" with each repair.
void LogRepairs(std::string_view key, const RecordRepairs& repairs);
// Keeps text under "<key>.damaged-<seconds since 1970>" (an earlier copy of
// the same text is enough; an earlier copy is never replaced).
void KeepDamagedCopy(std::string_view key, std::string_view text);

}  // namespace game
