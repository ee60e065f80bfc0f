#include "engine/paged_scroll_view.h"

namespace engine {

int PagedScrollView::pageCount() const { return 0; }
void PagedScrollView::SetPage(int page, bool) { currentPage_ = page; }
void PagedScrollView::Start() {}
void PagedScrollView::Update() {}
void PagedScrollView::OnBeginDrag(PointerEventData&) {}
void PagedScrollView::OnDrag(PointerEventData&) {}
void PagedScrollView::OnEndDrag(PointerEventData&) {}
Transform& PagedScrollView::Content() const { return transform(); }
float PagedScrollView::PageX(int) const { return 0.0f; }

}  // namespace engine
