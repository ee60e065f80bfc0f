#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"

namespace engine {

class Component;

// Delayed calls keyed by (owner, name). A call that cancels itself stays alive to the end
// of its own step; entries are removed between walks.
class InvokeRunner {
 public:
  InvokeRunner() { entries_.reserve(128); }

  void Add(Component& owner, std::string_view name, double due, float rate, bool repeating,
           Action fn);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  bool IsInvoking(const Component& owner) const;
  void RunDue(double gameTime);
  void Clear();
  int count() const;

 private:
  struct Entry {
    Component* owner = nullptr;
    std::string name;
    double due = 0.0;
    float rate = 0.0f;
    bool repeating = false;
    bool alive = false;
    Action fn;
  };
  void Compact();

  std::vector<Entry> entries_;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
