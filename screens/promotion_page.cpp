/*
 * Turns the carousel's pages on a repeating timer that Start sets going, and opens the store link
 * on request. The first turn comes after one full interval, so the opening page gets its whole
 * time.
 */
#include "screens/promotion_page.h"

#include "engine/log.h"
#include "platform/link_opener.h"

void PromotionPage::Start() {
  InvokeRepeating("ChangePage", kPageSeconds, kPageSeconds, [this] { ChangePage(); });
}

void PromotionPage::ChangePage() {
  engine::PagedScrollView* pages = _scrollSnap.Get();
  if (pages == nullptr || pages->pageCount() == 0) return;
  if (pages->currentPage() + 1 >= pages->pageCount()) {
    pages->SetPage(0);
  } else {
    pages->NextPage();
  }
}

void PromotionPage::OpenLink() {
  if (_storeUrl.empty()) {
    if (!_linkWarned) engine::Log::Warning("PromotionPage: no store link in the settings");
    _linkWarned = true;
    return;
  }
  platform::LinkOpener::Instance().Open(_storeUrl);
}
