#pragma once

#include "engine/component.h"
#include "engine/math.h"

// Lays the active children of its object out in a grid, row by row from the top left,
// the first cell centred on the object. Hidden children leave no gap, so a tab that shows
// only some of its rows stays packed. With rowsPerPage set, the grid goes on in pages side
// by side, pageWidth apart (a paged scroll view's pages).
class RowGridLayout : public engine::Component {
 public:
  int columns = 4;
  engine::Vector2 cellSize{3.0f, 1.6f};  // world units
  engine::Vector2 spacing{0.1f, 0.1f};
  int rowsPerPage = 0;  // 0: one page
  float pageWidth = 12.8f;

  // Places the children now.
  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  // Rows are shown and hidden by the shop at any time; placing a few children is cheap.
  void LateUpdate() override { Arrange(); }
};
