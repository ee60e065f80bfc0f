#include "platform/analytics.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/data_folder.h"

namespace platform {

Analytics& Analytics::Instance() {
  static Analytics analytics;
  return analytics;
}

void Analytics::CustomEvent(std::string_view name, std::vector<Parameter> parameters) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& p : parameters) {
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  events_.push_back({std::string(name), std::move(parameters)});

  auto folder = DataFolder::Current();
  if (folder.empty()) return;
  if (!DataFolder::EnsureWritable(folder)) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  nlohmann::json line = {{"event", std::string(name)}, {"time_ms", ms}, {"values", values}};
  std::ofstream out(folder / "analytics.jsonl", std::ios::app | std::ios::binary);
  // replace: bad UTF-8 in a value must not throw
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) engine::Log::Warning("Analytics event \"" + std::string(name) + "\" not written");
}

std::size_t Analytics::Count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                [name](const Event& e) { return e.name == name; }));
}

}  // namespace platform
