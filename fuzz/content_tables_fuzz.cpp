// Arbitrary bytes as every content table: the parsers must never crash, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/content_table_reader.h"
#include "core/game_content_manager.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetQuiet(true);  // every bad cell logs a line
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  (void)GameContentManager::LoadStageData(json);
  (void)GameContentManager::LoadStageData(json, "StageEventData");
  (void)GameContentManager::LoadFoodData(json);
  (void)GameContentManager::LoadDrinkData(json);
  for (const ToolsDataClass& tool : GameContentManager::LoadToolsData(json)) {
    if (tool._effectLevels.size() != ToolsDataClass::LEVEL_COUNT + 1) __builtin_trap();
  }
  (void)GameContentManager::LoadAchievementData(json);
  (void)GameContentManager::LoadMircroAchievementData(json);
  (void)ContentTableReader::ParseFloat(json);
  return 0;
}
