#pragma once

#include <array>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace app {

// The local games service's own achievements screen: the seven achievements of the cloud
// folder, each with its state, over a dim; a tap anywhere closes it. The service asks for it
// (ShowAchievementsUI), the scene shows it.
class AchievementsOverlay : public engine::Component {
 public:
  static constexpr std::size_t kRows = 7;

  engine::Ref<engine::GameObject> _panel;
  std::array<engine::Ref<engine::Text>, kRows> _states;  // in the settings' order of names
  std::array<engine::Ref<engine::Image>, kRows> _icons;

  // Reads the achievements from the service and shows them.
  void Show();
  void Close();
};

}  // namespace app
