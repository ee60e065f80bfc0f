#pragma once

class ItemManager;

// The game's item pictures for the catalog, by episode: every name here is mapped to a
// picture in data/sprites/catalog.json. Templates and the drag container are scene objects
// and are left to the scene assembly.
class ItemCatalog {
 public:
  ItemCatalog() = delete;

  static constexpr int EPISODE_COUNT = 3;
  // Pictures per upgrade set: levels 1-4, 5-9, 10 and up.
  static constexpr int UPGRADE_PICTURES = 3;

  // Fills every picture list and upgrade set of `catalog`, sized for all three episodes.
  static void FillPictures(ItemManager& catalog);
};
