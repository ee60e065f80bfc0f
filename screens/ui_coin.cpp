/*
 * Copies the coin and diamond totals from GameDataManager into the bar's labels, on enable, on
 * start and whenever EventManager announces a change. The handlers are subscribed only between
 * OnEnable and OnDisable, which must remove the same pair that was added.
 */
#include "screens/ui_coin.h"

#include <cstddef>

#include "core/event_manager.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"

namespace {

void ShowAmount(engine::Text* label, const char* text, std::size_t length) {
  if (label != nullptr) label->text.assign(text, length);
}

}  // namespace

void UICoin::OnEnable() {
  EventManager::onUpdateTotalUICoinEvent.Add<&UICoin::OnUpdateTotalUICoin>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Add<&UICoin::OnUpdateTotalUIDiamond>(this);
  OnUpdateTotalUICoin();
  OnUpdateTotalUIDiamond();
}

void UICoin::OnDisable() {
  EventManager::onUpdateTotalUICoinEvent.Remove<&UICoin::OnUpdateTotalUICoin>(this);
  EventManager::onUpdateTotalUIDiamondEvent.Remove<&UICoin::OnUpdateTotalUIDiamond>(this);
}

void UICoin::Start() {
  OnUpdateTotalUICoin();
  OnUpdateTotalUIDiamond();
}

void UICoin::OnUpdateTotalUICoin() {
  char text[64];
  // N0 fills the buffer while the arguments are evaluated, so the text is ready when ShowAmount's
  // body reads it.
  ShowAmount(_tCoin.Get(), text,
             NumberFormat::N0(GameDataManager::GetTotalGoldCollected(), text, sizeof text));
}

void UICoin::OnUpdateTotalUIDiamond() {
  char text[64];
  const std::size_t n =
      NumberFormat::N0(GameDataManager::GetTotalDiamondCollected(), text, sizeof text);
  ShowAmount(_tDiamond.Get(), text, n);
  ShowAmount(_tDiamond2.Get(), text, n);
}
