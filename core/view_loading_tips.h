#pragma once

#include "core/loading_tips_data.h"
#include "core/view_localized_text.h"

// A localized text showing one random loading tip each time it is created.
class View_LoadingTips : public View_LocalizedText {
 public:
  LoadingTipsData _loadingTipsData;

  void LoadNewTips();

 protected:
  void Awake() override;
};
