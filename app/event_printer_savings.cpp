// The savings lines, read from what the savings screen and the stores show, compared once
// a frame: a deposit (the stored progress grew), a rung of the ladder reached, a goal
// filled, an ending panel shown.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/event_printer.h"
#include "app/report.h"
#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"
#include "screens/ui_achievement.h"

namespace app {

namespace {

// Finds events by difference: each frame's values are held against those of the frame before. The
// first full pass only records progress and rungs, so savings made before the start are not
// printed as deposits.
class SavingsEventLines : public EventLines {
 protected:
  void Update() override {
    const GameDataManager* data = GameDataManager::Instance;
    const GameContentManager* content = GameContentManager::Instance;
    if (data == nullptr || content == nullptr) return;
    // Most frames the stored progress is what it was: the same bits give the same lines.
    const std::vector<float>& stored = data->_achievementSaveDataList;
    // False until the first pass is done, and whenever fewer than two values are stored, so those
    // frames take the full path.
    const bool same = _seen && _storedBoth && stored.size() >= 2 &&
                      SameBits(stored[0], _stored[0]) && SameBits(stored[1], _stored[1]);
    // What writes a line is out of line and called last, so the frames without one keep no
    // registers for its calls.
    if (!same) return ProgressAndEndings(*data, *content);
    Endings();
  }

 private:
  // Comparing bits lets an unchanged NaN count as the same, which == would not. 0.0 and -0.0
  // differ here, but that only costs one full pass that writes nothing.
  static bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
  static bool EndingShown(const UIAchievement* savings, std::size_t e) {
    const engine::GameObject* panel = savings != nullptr ? savings->_ending[e].Get() : nullptr;
    return panel != nullptr && panel->activeInHierarchy();
  }

  void Endings() {
    const UIAchievement* savings = UIAchievement::Instance;
    const bool shown0 = EndingShown(savings, 0);
    const bool shown1 = EndingShown(savings, 1);
    // Only a panel going from hidden to shown needs the slow path. A panel that closes is just
    // noted below, so opening it again writes another line.
    if ((shown0 && !_endingShown[0]) || (shown1 && !_endingShown[1])) {
      return EndingsOpened(shown0, shown1);
    }
    _endingShown = {shown0, shown1};
    // Set at the end of the pass, on this path and in EndingsOpened alike, because Progress reads
    // it to know whether a baseline exists.
    _seen = true;
  }
  [[gnu::noinline]] void EndingsOpened(bool shown0, bool shown1) {
    if (shown0 && !_endingShown[0]) Ending(0);
    _endingShown[0] = shown0;
    if (shown1 && !_endingShown[1]) Ending(1);
    _endingShown[1] = shown1;
    _seen = true;
  }
  [[gnu::noinline]] void ProgressAndEndings(const GameDataManager& data,
                                            const GameContentManager& content) {
    // Progress must run before Endings: the other way round, _seen would already be true on the
    // first pass and the stored savings would print as a deposit.
    Progress(data, content);
    Endings();
  }

  [[gnu::noinline]] void Progress(const GameDataManager& data, const GameContentManager& content) {
    const std::vector<float>& stored = data._achievementSaveDataList;
    _storedBoth = stored.size() >= 2;
    for (int e = 0; e < 2; ++e) {
      const auto i = static_cast<std::size_t>(e);
      const float progress = i < stored.size() ? UIAchievement::SaneProgress(stored[i]) : 0.0f;
      // The raw value is kept for the bit test in Update, while the lines work from the value
      // after SaneProgress.
      if (i < stored.size()) _stored[i] = stored[i];
      // Different bits may still come to the same progress, and then there is nothing to tell.
      if (_seen && progress == _progress[i]) continue;
      const float goal = UIAchievement::GoalOf(e);
      const int rung =
          UIAchievement::FindRungs(content._microAchievementDataItems, e, progress).reached;
      if (!_seen) {
        _progress[i] = progress;
        _rung[i] = rung;
        continue;
      }
      // The tests run before the baseline moves, in the order deposit, rung, goal. Going from 900
      // to 1000 with a goal of 1000 writes a deposit of 100 and then the completion; going on to
      // 1200 writes only the deposit, as 900 < goal no longer holds. A fall writes nothing but
      // becomes the new baseline.
      if (progress > _progress[i]) Deposit(e, progress - _progress[i], progress, goal);
      // A deposit that passes several rungs in one frame writes one line, for the row reached
      // last.
      if (rung > _rung[i] && rung >= 0) Rung(e, rung);
      if (goal > 0.0f && progress >= goal && _progress[i] < goal) Complete(e, goal);
      _progress[i] = progress;
      _rung[i] = rung;
    }
  }

  void Deposit(int e, float amount, float progress, float goal) {
    if (EventPrinter* out = printer()) {
      out->Begin("deposit");
      out->Append(",\"episode\":%d", e);
      out->AppendNumber("amount", amount, 0);
      out->AppendNumber("progress", progress, 0);
      out->AppendNumber("goal", goal, 0);
      out->AppendNumber("wallet", GameDataManager::GetTotalGoldCollected(e), 0);
      out->Finish();
    }
    Report::Count("deposits");
  }
  void Rung(int e, int row) {
    // Not tested for null here, since Update returns early without a content manager and is the
    // only way in.
    const GameContentManager* content = GameContentManager::Instance;
    const auto& rungs = content->_microAchievementDataItems;
    if (EventPrinter* out = printer()) {
      out->Begin("rung");
      // Rows run through both episodes in one list, and rungs are printed from 1 within their
      // episode: with 10 rungs per episode, row 12 of episode 1 would be 12 - 10 + 1 = 3.
      out->Append(",\"episode\":%d,\"rung\":%d", e, row - e * UIAchievement::kRungsPerEpisode + 1);
      out->AppendNumber("goal", rungs[static_cast<std::size_t>(row)]._goal, 0);
      out->Finish();
    }
  }
  void Complete(int e, float goal) {
    if (EventPrinter* out = printer()) {
      out->Begin("savings_complete");
      out->Append(",\"episode\":%d", e);
      out->AppendNumber("goal", goal, 0);
      out->Finish();
    }
    // The report counts episodes from 1, the event line from 0. One digit is enough for e of 0 or
    // 1.
    const char episode[2] = {static_cast<char>('1' + e), '\0'};  // two episodes
    Report::Line("savings goal of episode ", episode, " full");
  }
  void Ending(int e) {
    if (EventPrinter* out = printer()) {
      out->Begin("ending");
      out->Append(",\"episode\":%d", e);
      out->Finish();
    }
    Report::Count("endings shown");
  }

  bool _seen = false;
  std::array<float, 2> _stored{};  // the stored values last read, as they were
  bool _storedBoth = false;        // both were there then
  std::array<float, 2> _progress{};
  // -1 lies below every row, so it can stand for no rung reached.
  std::array<int, 2> _rung{-1, -1};
  std::array<bool, 2> _endingShown{};
};

}  // namespace

void AddSavingsEventLines(engine::GameObject& printer) {
  printer.AddComponent<SavingsEventLines>();
}

}  // namespace app
