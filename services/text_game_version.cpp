#include "services/text_game_version.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/text.h"
#include "platform/application_info.h"

void Text_GameVersion::Awake() {
  if (!thisText) thisText = GetComponent<engine::Text>();
}

void Text_GameVersion::Start() {
  engine::Text* label = thisText.Get();
  if (label == nullptr) {
    engine::Log::Warning("Text_GameVersion: no label to write the version in");
    return;
  }
  // Appended piecewise: g++ 12 at -O3 misreads a joined temporary as an overlapping copy.
  std::string text = "v";
  text += platform::ApplicationInfo::Version();
  label->text = std::move(text);
}
