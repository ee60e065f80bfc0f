#pragma once

// The idle hint's decision: what it shows next.
enum class HELPER_STATE {
  NONE = 0,          // nothing to show; the hint points are parked
  BASE = 1,          // put base food into the dish
  TOPPING = 2,       // put a topping into the dish
  SERVE = 3,         // give the dish to the customer
  SERVE_SNACK = 4,   // give a drink to the customer
  TRASHED = 5,       // the dish holds a topping the order does not want; nothing is shown
  TAKE_PAYMENT = 6,  // tap the waiting coin
};

// Part of the hint's vocabulary; the hint only ever writes NONE and nothing reads them.
enum class HELPER_ORDER_TYPE {
  NONE = 0,
  PRIMARY = 1,
  SNACK = 2,
  COLLECT_PAYMENT = 3,
};

enum class HELPER_ACTION {
  NONE = 0,
  DRAG = 1,
  TAP = 2,
};
