#pragma once
// Named layers 0..31 for culling and physics filtering.
#include <string>
#include <string_view>

namespace eng {

class Layers {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void Define(int layer, std::string name);
  static int Mask(std::string_view name) {
    int l = NameToLayer(name);
    return l < 0 ? 0 : (1 << l);
  }
};

}  // namespace eng
