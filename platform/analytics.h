#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Named custom events with named values. Each event is appended as one JSON line to
// analytics.jsonl in the data folder, and kept in memory when asked (tests). A report
// copies nothing: the line is written in room the service keeps, to a file it keeps open
// while the data folder stays the same, and an event nothing wants is not written at all.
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
  // A value as a report passes it: names and texts are read where they are.
  struct Field {
    std::string_view name;
    std::variant<int, float, double, bool, std::string_view> value;
  };

  static Analytics& Instance();

  Analytics() = default;
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void CustomEvent(std::string_view name, std::initializer_list<Field> fields = {});
  // Opens the current data folder's event file now (at start-up), and makes the room a line
  // is written in, so that the run's first event is written in its frame without either.
  void Prepare();

  // Keeps every event from now on in memory as well (tests read them).
  void KeepEvents(bool keep) { keep_ = keep; }
  const std::vector<Event>& events() const { return events_; }
  std::size_t Count(std::string_view name) const;
  void ClearEvents() { events_.clear(); }

 private:
  static constexpr std::size_t kLineRoom = 512;
  static constexpr std::size_t kValueRoom = 16;
  // The room of line_ and order_, made once.
  void ReserveRoom();
  // The line of one event, in line_.
  void Format(std::string_view name, std::initializer_list<Field> fields);
  // The open file of the current data folder; -1 when there is none to write.
  int File();
  void CloseFile();

  std::vector<Event> events_;
  bool keep_ = false;
  std::string line_;                 // kept for its room
  std::vector<const Field*> order_;  // the values in name order, kept for its room
  std::filesystem::path folder_;     // the folder file_ is in
  int file_ = -1;
};

}  // namespace platform
