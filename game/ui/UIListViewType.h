#pragma once

namespace game {

enum class UIListViewType {
  Vertical = 0,
  Horizontal = 1,
  VerticalGrid = 2,    // rows filled left to right, scrolling vertically
  HorizontalGrid = 3,  // columns filled top to bottom, scrolling horizontally
};

}  // namespace game
