#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Named custom events with named values. Each event is appended as one JSON
// line to analytics.jsonl in the data folder and kept in memory for tests.
// Main thread only.
class Analytics {
 public:
  using Value = std::variant<int, float, double, bool, std::string>;
  struct Parameter {
    std::string name;
    Value value;
  };
  struct Event {
    std::string name;
    std::vector<Parameter> parameters;
  };

  static Analytics& Instance();

  void CustomEvent(std::string_view name, std::vector<Parameter> parameters = {});

  const std::vector<Event>& events() const { return events_; }
  std::size_t Count(std::string_view name) const;
  void ClearEvents() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

}  // namespace platform
