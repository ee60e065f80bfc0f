#pragma once

#include <string_view>

namespace engine {
class Text;
}

class TextLocalizeExtension {
 public:
  TextLocalizeExtension() = delete;

  // Shows the term's text in the current language, or the term itself when it has none.
  static void Localize(engine::Text& text, std::string_view wordID);
};
