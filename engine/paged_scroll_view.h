#pragma once

#include "engine/action.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

// Horizontal pages side by side under `content` (itemsPerPage children per page, pageWidth
// apart).
// A drag moves the content; releasing snaps to a whole page (a swipe past swipeThreshold
// of a page turns one page). onPageChanged runs when the current page changes.
class PagedScrollView final : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  Ref<Transform> content;   // default: this object's transform
  float pageWidth = 12.8f;  // world units
  float snapSeconds = 0.25f;
  float swipeThreshold = 0.15f;  // fraction of a page
  int itemsPerPage = 1;
  Action1<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return currentPage_; }
  // Moves to the page (clamped), animated unless immediate; reports a change.
  void SetPage(int page, bool immediate = false);
  void NextPage() { SetPage(currentPage_ + 1); }
  void PreviousPage() { SetPage(currentPage_ - 1); }

  void Start() override;
  void Update() override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 private:
  Transform& Content() const;
  float PageX(int page) const;

  int currentPage_ = 0;
  bool dragging_ = false;
  float dragStartX_ = 0.0f;
  float dragStartPointerX_ = 0.0f;
  bool snapping_ = false;
  float snapFrom_ = 0.0f;
  float snapTo_ = 0.0f;
  float snapElapsed_ = 0.0f;
};

}  // namespace engine
