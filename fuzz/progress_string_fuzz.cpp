// Arbitrary bytes as a cloud copy: decoding must never crash, and whatever it reads must
// write back as a whole progress string that reads again the same way.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "services/progress_string_codec.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Written entries come back as written: the list at the written length, empty ones as 0.
void CheckInts(const std::vector<std::optional<int>>& read,
               const std::vector<std::optional<int>>& again, std::size_t written) {
  Check(again.size() == written);
  for (std::size_t i = 0; i < written; ++i) {
    const int expected = i < read.size() ? read[i].value_or(0) : 0;
    Check(again[i] == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetQuiet(true);  // every bad entry logs a line
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto diamonds = ProgressStringCodec::ReadDiamondCopy(text)) {
    Check(std::isfinite(*diamonds));
  }
  const DecodedProgress read = ProgressStringCodec::Decode(text);
  if (read.form != ProgressForm::Progress) return 0;
  Check(read.fieldCount >= ProgressStringCodec::kMinFieldCount &&
        read.fieldCount <= ProgressStringCodec::kFieldCount);

  const std::string written = ProgressStringCodec::Encode(read.record);
  const DecodedProgress again = ProgressStringCodec::Decode(written);
  Check(again.form == ProgressForm::Progress &&
        again.fieldCount == ProgressStringCodec::kFieldCount);
  const ProgressRecord& r = again.record;
  CheckInts(read.record.ingredientLevels, r.ingredientLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.drinkLevels, r.drinkLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.toolLevels, r.toolLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.starCounts, r.starCounts, ProgressStringCodec::kStarEntries);
  Check(r.savingsProgress.size() == read.record.savingsProgress.size());
  for (const auto& v : r.savingsProgress) Check(v && std::isfinite(*v));
  Check(r.freeDiamondClaimCount == read.record.freeDiamondClaimCount.value_or(0));
  Check(r.episodesBoughtCount == read.record.episodesBoughtCount.value_or(0));
  return 0;
}
