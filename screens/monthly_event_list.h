#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

struct MonthlyEventData;

// The month assets as the game ships them, data/monthly_events.json:
//   {"months": [{"Month": "March", "Year": 2027, "EventName": "Event_Name_March",
//                "EventDescription": "...", "eventIcon": "event/medal_march"}, ...]}
// A missing or malformed file gives no months; an entry with an unknown month, a year
// outside 2000..2100, or a month and year already listed is skipped. Each is warned.
class MonthlyEventList {
 public:
  static constexpr int kFirstYear = 2000;
  static constexpr int kLastYear = 2100;

  static std::vector<std::shared_ptr<MonthlyEventData>> Read(const std::filesystem::path& file);
  static std::vector<std::shared_ptr<MonthlyEventData>> Parse(std::string_view text,
                                                              std::string_view source);
  // <shipped content>/monthly_events.json
  static std::filesystem::path DefaultFile();
};
