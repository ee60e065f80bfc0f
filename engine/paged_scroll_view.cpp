/*
 * Scrolls a row of pages by moving the content's local x, either under a drag or in an eased snap.
 * Drag handlers move the content directly; the release picks a page and hands it to SetPage, which
 * starts the snap that Update then plays.
 */
#include "engine/paged_scroll_view.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

// Falls back from the set reference to the first child, then to this object's own transform.
Transform& PagedScrollView::Content() const {
  if (Transform* c = content.Get()) return *c;
  if (transform().childCount() > 0) return *transform().GetChild(0);
  return transform();
}

int PagedScrollView::pageCount() const {
  const int per = itemsPerPage > 1 ? itemsPerPage : 1;
  // Rounds up, so a part-filled page counts: 7 children at 3 per page make 3 pages.
  const int n = (Content().childCount() + per - 1) / per;
  return n < 1 ? 1 : n;
}

// Content moves left as pages go up: page 2 at width 12.8 sits at x -25.6.
float PagedScrollView::PageX(int page) const { return -static_cast<float>(page) * pageWidth; }

void PagedScrollView::SetPage(int page, bool immediate) {
  const int last = pageCount() - 1;
  page = page < 0 ? 0 : (page > last ? last : page);
  const bool changed = page != currentPage_;
  currentPage_ = page;
  Transform& c = Content();
  if (immediate || snapSeconds <= 0.0f) {
    Vector3 p = c.localPosition();
    p.x = PageX(page);
    c.SetLocalPosition(p);
    snapping_ = false;
  } else {
    snapping_ = true;
    snapFrom_ = c.localPosition().x;
    snapTo_ = PageX(page);
    snapElapsed_ = 0.0f;
  }
  // Runs last, when the new page and snap are already stored, so a handler may call SetPage
  // itself. An animated snap has yet to move.
  if (changed && onPageChanged) onPageChanged(page);
}

void PagedScrollView::Start() {
  Transform& c = Content();
  Vector3 p = c.localPosition();
  p.x = PageX(currentPage_);
  c.SetLocalPosition(p);
}

void PagedScrollView::Update() {
  if (!snapping_) return;
  // Real time: the menus scroll while the game is paused.
  snapElapsed_ += Time::unscaledDeltaTime();
  const float t = snapElapsed_ / snapSeconds;
  Transform& c = Content();
  Vector3 p = c.localPosition();
  p.x = Mathf::LerpUnclamped(snapFrom_, snapTo_, Evaluate(Ease::OutCubic, t));
  c.SetLocalPosition(p);
  if (t >= 1.0f) snapping_ = false;
}

void PagedScrollView::OnBeginDrag(const PointerEventData& eventData) {
  dragging_ = true;
  // Stops a running snap, or Update would pull the content away from the pointer.
  snapping_ = false;
  dragStartX_ = Content().localPosition().x;
  dragStartPointerX_ = Camera::main().ScreenToWorld(eventData.pressPosition).x;
}

void PagedScrollView::OnDrag(const PointerEventData& eventData) {
  if (!dragging_) return;
  const float dx = Camera::main().ScreenToWorld(eventData.position).x - dragStartPointerX_;
  // Content may be pulled a quarter page past either end: three pages of 12.8 allow x from -28.8
  // to 3.2.
  const float slack = pageWidth * 0.25f;
  const float lo = PageX(pageCount() - 1) - slack;
  const float hi = PageX(0) + slack;
  Transform& c = Content();
  Vector3 p = c.localPosition();
  p.x = Mathf::Clamp(dragStartX_ + dx, lo, hi);
  c.SetLocalPosition(p);
}

void PagedScrollView::OnEndDrag(const PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  if (pageWidth <= 0.0f) return;
  const float x = Content().localPosition().x;
  int target = static_cast<int>(std::lround(-x / pageWidth));
  // A short swipe rounds back to the same page, so the threshold decides: from page 1, x -15.36 is
  // an offset of -0.2, past 0.15, and turns to page 2. SetPage clamps a step off either end.
  if (target == currentPage_) {
    const float offset = (x - PageX(currentPage_)) / pageWidth;
    if (offset < -swipeThreshold) ++target;
    if (offset > swipeThreshold) --target;
  }
  SetPage(target);
}

}  // namespace engine
