#pragma once

#include <optional>
#include <vector>

// The player's progress as the cloud copy carries it, in the order of the progress
// string's fields. An entry the decoder could not read is empty, so the merge keeps the
// local value there; the writer writes an empty entry as zero.
struct ProgressRecord {
  std::optional<float> coinWalletEpisode1;            // field 1, before the "+"
  std::optional<float> coinWalletEpisode2;            // field 1, after the "+"
  std::optional<float> diamondTotal;                  // field 2
  std::vector<std::optional<int>> ingredientLevels;   // field 3, one per food row
  std::vector<std::optional<int>> drinkLevels;        // field 4, one per drink row
  std::vector<std::optional<int>> toolLevels;         // field 5, one per tool row
  std::vector<std::optional<int>> starCounts;         // field 6, one per stage record
  std::vector<std::optional<float>> savingsProgress;  // field 7, one per savings-goal row
  std::optional<int> freeDiamondClaimCount;           // field 8
  std::optional<int> episodesBoughtCount;             // field 9

  bool operator==(const ProgressRecord&) const = default;
};
