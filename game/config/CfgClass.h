#pragma once
// Identity of a table or row class: its type for lookups and its name for logs.
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace game {

struct CfgClass {
  std::type_index Type;
  std::string_view Name;

  // T names itself with a static C_ClassName.
  template <class T>
  static CfgClass Of() {
    return CfgClass{std::type_index(typeid(T)), T::C_ClassName};
  }
  bool operator==(const CfgClass& o) const { return Type == o.Type; }
};

// The annotation every table class carries: the file name of its table.
struct CfgAttribute {
  std::string_view CfgName;
};

}  // namespace game
