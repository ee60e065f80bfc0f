#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

// A text view showing one translated term; it shows the term again whenever the
// localization service changes language, also while hidden.
class View_LocalizedText : public engine::Component {
 public:
  // The text it writes; when not set in the scene, the text on the same object.
  engine::Ref<engine::Text> localizedText;
  std::string currentLocalizationWord;

  ~View_LocalizedText() override;

  // Remembers the term and shows it.
  void UpdateText(std::string_view text);
  // Shows the remembered term again.
  void UpdateLocalization();

 protected:
  // Creation step: finds the text, subscribes to language changes and shows a term it
  // already holds in the current language.
  void Awake() override;
  // Destruction step: unsubscribes.
  void OnDestroy() override;
};
