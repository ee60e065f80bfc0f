// The shop's price rule against the samples the content tool priced its economy with
// (tools/shop_price_samples.json, written by tools/content_tables.py): a change to either
// side alone shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "screens/upgrade_item.h"

namespace {

TEST(ShopPriceRule, TheGameAndTheContentToolPriceEveryRowAlike) {
  std::ifstream in(std::string(PULZEN_SOURCE_DIR) + "/tools/shop_price_samples.json");
  ASSERT_TRUE(in) << "tools/shop_price_samples.json is missing; run tools/content_tables.py";
  const nlohmann::json samples = nlohmann::json::parse(in);
  ASSERT_TRUE(samples.is_array());
  int upgradeCosts = 0;
  int salePrices = 0;
  for (const nlohmann::json& s : samples) {
    const std::string rule = s.at("rule").get<std::string>();
    const int of = s.at("of").get<int>();
    const int level = s.at("level").get<int>();
    const double expected = s.at("value").get<double>();
    double game = 0.0;
    if (rule == "upgrade_cost") {
      game = UpgradeItem::CoinPrice(of, level);
      ++upgradeCosts;
    } else if (rule == "sale_price") {
      game = UpgradeItem::SalePrice(of, level);
      ++salePrices;
    } else {
      ADD_FAILURE() << "unknown rule " << rule;
      continue;
    }
    EXPECT_NEAR(game, expected, 1e-5 * std::fabs(expected) + 1e-3)
        << rule << " of " << of << " at level " << level;
  }
  EXPECT_GT(upgradeCosts, 0);
  EXPECT_GT(salePrices, 0);
}

}  // namespace
