/*
 * Keeps sprite sizes in one process-wide ordered map shared by the static methods; registering a
 * name again replaces its size.
 */
#include "engine/sprite_sizes.h"

#include <map>

namespace engine {
namespace {
// Made on first use, so static initialisers elsewhere can register. std::less<> lets find take a
// string_view without building a string.
std::map<std::string, Vector2, std::less<>>& Table() {
  static std::map<std::string, Vector2, std::less<>> table;
  return table;
}
}  // namespace

void SpriteSizes::Register(std::string_view sprite, Vector2 worldSize) {
  auto it = Table().find(sprite);
  if (it != Table().end()) {
    it->second = worldSize;
  } else {
    Table().emplace(std::string(sprite), worldSize);
  }
}

std::optional<Vector2> SpriteSizes::Find(std::string_view sprite) {
  auto it = Table().find(sprite);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

void SpriteSizes::Clear() { Table().clear(); }

std::size_t SpriteSizes::count() { return Table().size(); }

}  // namespace engine
