#include "core/view_localized_text.h"

#include "core/text_localize_extension.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "platform/localization_service.h"

View_LocalizedText::~View_LocalizedText() {
  // Also here: a view freed without its destruction step must not stay subscribed.
  platform::LocalizationService::Instance().Unsubscribe(this);
}

void View_LocalizedText::Awake() {
  if (!localizedText) localizedText = gameObject().GetComponent<engine::Text>();
  platform::LocalizationService::Instance().Subscribe(this, [this] { UpdateLocalization(); });
  // A view first shown after a language change wakes only now: it shows the term in the
  // language of now, not in the one it was made in.
  if (!currentLocalizationWord.empty() && localizedText) UpdateLocalization();
}

void View_LocalizedText::OnDestroy() {
  platform::LocalizationService::Instance().Unsubscribe(this);
}

void View_LocalizedText::UpdateText(std::string_view text) {
  currentLocalizationWord.assign(text);
  UpdateLocalization();
}

void View_LocalizedText::UpdateLocalization() {
  engine::Text* text = localizedText.Get();
  if (!text) {
    engine::Log::Warning("View_LocalizedText on \"" + gameObject().name() + "\" has no text");
    return;
  }
  TextLocalizeExtension::Localize(*text, currentLocalizationWord);
}
