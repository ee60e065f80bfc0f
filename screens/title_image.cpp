/*
 * Puts the chosen language's picture on the title whenever the object is enabled. When something
 * is missing the image keeps the sprite it had.
 */
#include "screens/title_image.h"

#include <string>

#include "core/item_manager.h"
#include "core/view_localization_settings.h"
#include "engine/log.h"

void TitleImage::OnEnable() {
  engine::Image* image = _title.Get();
  const ItemManager* catalog = ItemManager::Instance;
  const View_LocalizationSettings* language = View_LocalizationSettings::Instance;
  if (image == nullptr || catalog == nullptr || language == nullptr) {
    if (!_warned) engine::Log::Warning("TitleImage: no picture, catalog or language to show");
    // One flag serves both warnings, so a component logs at most one of them, however often it is
    // enabled.
    _warned = true;
    return;
  }
  const std::string& picture =
      ItemManager::PictureAt(catalog->_titleSprites, language->chosenLanguage);
  if (picture.empty()) {
    if (!_warned) {
      engine::Log::Warning("TitleImage: no title picture for language " +
                           std::to_string(language->chosenLanguage));
    }
    _warned = true;
    return;
  }
  image->sprite = picture;
}
