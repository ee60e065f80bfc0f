/*
 * Places the active children by counting them in child order.
 */
#include "screens/row_grid_layout.h"

#include "engine/game_object.h"
#include "engine/transform.h"

void RowGridLayout::Arrange() {
  const int perRow = columns > 0 ? columns : 1;
  engine::Transform& self = transform();
  int placed = 0;
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Transform* child = self.GetChild(i);
    if (!child || !child->gameObject().activeSelf()) continue;
    const int perPage = rowsPerPage > 0 ? perRow * rowsPerPage : 0;
    // With 4 columns and 2 rows per page, the tenth active child has placed = 9: page 1, column 1,
    // row 0, so x = 12.8 + 3.1 = 15.9 at the default sizes.
    const int page = perPage > 0 ? placed / perPage : 0;
    const int onPage = perPage > 0 ? placed % perPage : placed;
    const int column = onPage % perRow;
    const int row = onPage / perRow;
    child->SetLocalPosition(engine::Vector3{page * pageWidth + column * (cellSize.x + spacing.x),
                                            -row * (cellSize.y + spacing.y), 0.0f});
    ++placed;
  }
}
