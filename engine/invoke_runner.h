#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/stable_slots.h"

namespace engine {

class Component;

// Delayed calls keyed by (owner, name), run in the order they were asked for. A call that
// cancels itself stays alive to the end of its own step; entries are removed between walks.
// Each owner's calls are linked to it, so cancelling them costs what that owner has.
class InvokeRunner {
 public:
  InvokeRunner() {
    order_.reserve(128);
    free_.reserve(128);
  }

  void Add(Component& owner, std::string_view name, double due, float rate, bool repeating,
           Action fn);
  void Cancel(Component& owner, std::string_view name);
  void CancelAll(Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  bool IsInvoking(const Component& owner) const;
  // Inline: in most frames nothing is due yet and nothing is to be freed.
  void RunDue(double gameTime) {
    if (gameTime >= earliest_ || (depth_ == 0 && dirty_)) RunDueWalk(gameTime);
  }
  void Clear();
  int count() const;

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  struct Entry {
    Component* owner = nullptr;
    std::string name;
    double due = 0.0;
    float rate = 0.0f;
    bool repeating = false;
    bool alive = false;
    std::uint32_t prev = kNone;  // the owner's other live calls
    std::uint32_t next = kNone;
    Action fn;
  };
  void RunDueWalk(double gameTime);
  void Kill(std::uint32_t slot);
  void Compact();

  StableSlots<Entry> slots_;          // an entry stays put while its call runs
  std::vector<std::uint32_t> order_;  // slots in the order they were added
  std::vector<std::uint32_t> free_;
  int depth_ = 0;
  bool dirty_ = false;
  // No live call is due before this: a frame before it has nothing to look at.
  double earliest_ = std::numeric_limits<double>::infinity();
};

}  // namespace engine
