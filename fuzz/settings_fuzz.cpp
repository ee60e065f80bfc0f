// Arbitrary bytes as a sprite map, the sound table, the ads settings and a term file: the
// readers must never crash or throw, whatever the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/sprite_catalog.h"
#include "engine/log.h"
#include "platform/ads_settings.h"
#include "platform/audio_toolkit.h"
#include "platform/localization_service.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetQuiet(true);  // every bad entry logs a line
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  app::SpriteCatalog catalog;
  catalog.LoadText(json, "fuzz.json");
  for (int i = 0; i < catalog.size(); ++i) {
    const app::SpriteEntry& e = catalog.At(i);
    if (!(e.w > 0.0f && e.w <= 100.0f && e.h > 0.0f && e.h <= 100.0f)) __builtin_trap();
  }
  platform::AudioToolkit audio;
  audio.LoadTable(json, "fuzz.json");
  (void)platform::AdsSettings::FromJson(json);
  platform::LocalizationService terms;
  terms.AddTerms(json, "fuzz.json");
  return 0;
}
