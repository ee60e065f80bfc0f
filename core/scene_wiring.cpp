/*
 * Warns once per component and field pair, remembering reported pairs until ForgetReported clears
 * them.
 */
#include "core/scene_wiring.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace {

// Pairs already reported. Few, so a flat list; looking one up allocates nothing.
std::vector<std::pair<const char*, const char*>>& Reported() {
  static std::vector<std::pair<const char*, const char*>> reported;
  return reported;
}

}  // namespace

void SceneWiring::Missing(const char* component, const char* field) {
  auto& reported = Reported();
  for (const auto& [c, f] : reported) {
    // Text is compared, since equal literals may have different addresses.
    if (std::strcmp(c, component) == 0 && std::strcmp(f, field) == 0) return;
  }
  // Only the pointers are kept, so both strings must outlive the entry; string literals do.
  reported.emplace_back(component, field);
  engine::Log::Warning(std::string(component) + ": " + field + " is not wired in the scene");
}

void SceneWiring::ForgetReported() { Reported().clear(); }
