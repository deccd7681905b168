#pragma once
// Records every parse event as text, so the table scanner and the JSON
// library's own parser can be compared event by event.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace dbtest {

// Writes every event down so that two parsers can be compared.
struct JsonEventRecorder {
  std::vector<std::string> Events;
  void Add(char kind, const std::string& v) { Events.push_back(std::string(1, kind) + v); }
  bool null() { Add('n', ""); return true; }
  bool boolean(bool v) { Add('b', v ? "1" : "0"); return true; }
  bool number_integer(int64_t v) { Add('i', std::to_string(v)); return true; }
  bool number_unsigned(uint64_t v) { Add('u', std::to_string(v)); return true; }
  bool number_float(double v, const std::string&) {
    std::string bits(sizeof v, '\0');
    std::memcpy(bits.data(), &v, sizeof v);
    Add('f', bits);
    return true;
  }
  bool string(std::string& v) { Add('s', v); return true; }
  bool binary(eng::Json::binary_t&) { Add('x', ""); return true; }
  bool start_object(std::size_t) { Add('{', ""); return true; }
  bool end_object() { Add('}', ""); return true; }
  bool start_array(std::size_t) { Add('[', ""); return true; }
  bool end_array() { Add(']', ""); return true; }
  bool key(std::string& k) { Add('k', k); return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace dbtest
