#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Image;
class PagedScrollView;
}  // namespace engine

// The stage path's paged map: the page shown picks the background of the map and of the
// stage view, and lights its page mark. The event episode keeps its own look.
class StagePage : public engine::Component {
 public:
  static constexpr float kPageSettleSeconds = 0.2f;

  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> ingameBackground;
  std::vector<engine::Ref<engine::Image>> pageActives;
  engine::Ref<engine::PagedScrollView> _ScrollSnap;

  // The paged view's page-changed handler.
  void ChangeStagePage();
  void ChangePage(int id);

 protected:
  void Start() override;

 private:
  engine::Routine ChangePageLater();
};
