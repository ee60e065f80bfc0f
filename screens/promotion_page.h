#pragma once

#include <string>

#include "engine/component.h"
#include "engine/paged_scroll_view.h"
#include "engine/ref.h"

// The promotion popup's carousel of another game of ours, turning a page every 5 s (after
// the last page comes the first), and its store button.
class PromotionPage : public engine::Component {
 public:
  static constexpr float kPageSeconds = 5.0f;

  engine::Ref<engine::PagedScrollView> _scrollSnap;
  // The other game's store page (a setting).
  std::string _storeUrl;

  void ChangePage();
  void OpenLink();

 protected:
  void Start() override;

 private:
  bool _linkWarned = false;
};
