/*
 * Turns the JSON list of months into shared event assets. Text and file input go through different
 * parsers but meet in one routine, so the same entry rules hold for both. A bad entry is logged
 * and passed over while the rest are still read; a bad root gives an empty list. Points and
 * completion aren't read here and keep their defaults until the controller loads them from the
 * preference store.
 */
#include "screens/monthly_event_list.h"

#include <set>
#include <string>
#include <utility>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/json.h"
#include "screens/monthly_event_controller.h"

namespace {

using List = std::vector<std::shared_ptr<MonthlyEventData>>;

List FromRoot(const nlohmann::json& root, std::string_view source) {
  List months;
  const nlohmann::json* entries = platform::Json::Find(root, "months");
  if (entries == nullptr || !entries->is_array()) {
    engine::Log::Warning(std::string(source) + ": no \"months\" list; no monthly events");
    return months;
  }
  std::set<std::pair<int, int>> seen;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const nlohmann::json& e = (*entries)[i];
    // Entries are numbered from 1 in the log, so index 0 is "month entry 1".
    const std::string where = std::string(source) + ": month entry " + std::to_string(i + 1);
    if (!e.is_object()) {
      engine::Log::Warning(where + " is not an object; skipped");
      continue;
    }
    const std::string month = platform::Json::GetString(e, "Month");
    int monthIndex = -1;
    for (int m = 0; m < 12; ++m) {
      // The match is exact, capitals included: "March" gives 2, while "march" leaves -1 and the
      // entry is skipped.
      if (month == MonthlyEventController::MonthName(static_cast<Enum_Month>(m))) monthIndex = m;
    }
    if (monthIndex < 0) {
      engine::Log::Warning(where + ": no month \"" + month + "\"; skipped");
      continue;
    }
    const nlohmann::json* year = platform::Json::Find(e, "Year");
    // Only a JSON integer will do; 2027.0 and "2027" are both refused. The range is tested in 64
    // bits before the cast to int, so a number too big for int can't be cut down to a year that
    // looks valid.
    if (year == nullptr || !year->is_number_integer() ||
        year->get<std::int64_t>() < MonthlyEventList::kFirstYear ||
        year->get<std::int64_t>() > MonthlyEventList::kLastYear) {
      engine::Log::Warning(where + ": \"Year\" must be a whole number from " +
                           std::to_string(MonthlyEventList::kFirstYear) + " to " +
                           std::to_string(MonthlyEventList::kLastYear) + "; skipped");
      continue;
    }
    const int y = static_cast<int>(year->get<std::int64_t>());
    // Only entries with a valid month and year get this far, so a refused one doesn't block a
    // later good one. The first of two equal months wins. Both would otherwise share the same
    // preference keys, which are built from year and month alone.
    if (!seen.emplace(y, monthIndex).second) {
      engine::Log::Warning(where + ": " + month + " " + std::to_string(y) +
                           " is listed already; skipped");
      continue;
    }
    const platform::Json::Place place{source, where};
    auto data = std::make_shared<MonthlyEventData>();
    data->Month = static_cast<Enum_Month>(monthIndex);
    data->Year = y;
    // The remaining fields are optional: the texts default to empty and the flags to false, and
    // the entry is kept.
    data->EventName = platform::Json::Get<std::string>(e, "EventName", std::string(), place);
    data->EventDescription =
        platform::Json::Get<std::string>(e, "EventDescription", std::string(), place);
    data->eventIcon = platform::Json::Get<std::string>(e, "eventIcon", std::string(), place);
    data->isNewEventNotification =
        platform::Json::Get<bool>(e, "isNewEventNotification", false, place);
    data->isCompleteNotification =
        platform::Json::Get<bool>(e, "isCompleteNotification", false, place);
    months.push_back(std::move(data));
  }
  return months;
}

}  // namespace

List MonthlyEventList::Parse(std::string_view text, std::string_view source) {
  auto root = platform::Json::ParseObject(text, source);
  if (!root) {
    engine::Log::Warning(std::string(source) + ": no monthly events");
    return {};
  }
  return FromRoot(*root, source);
}

List MonthlyEventList::Read(const std::filesystem::path& file) {
  auto root = platform::Json::ParseFile(file);
  // The root's type is checked here because FromRoot looks up "months" in it as an object.
  if (!root || !root->is_object()) {
    engine::Log::Warning(file.string() + ": no monthly events");
    return {};
  }
  // The temporary string lives until FromRoot returns, which is long enough for the view of it
  // used in the log lines.
  return FromRoot(*root, file.string());
}

std::filesystem::path MonthlyEventList::DefaultFile() {
  return platform::DataFolder::Content() / "monthly_events.json";
}
