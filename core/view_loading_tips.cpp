/*
 * Shows a randomly drawn tip through the inherited localized text.
 */
#include "core/view_loading_tips.h"

#include "engine/log.h"

void View_LoadingTips::Awake() {
  // Runs first because it finds the text that LoadNewTips writes.
  View_LocalizedText::Awake();
  LoadNewTips();
}

void View_LoadingTips::LoadNewTips() {
  if (_loadingTipsData._tips.empty()) {
    engine::Log::Warning("View_LoadingTips: no tips to show");
    return;
  }
  UpdateText(_loadingTipsData.GetRandomizeTips());
}
