/*
 * Sets up one stage button and passes its press on to the game. SetUp has two paths: an event
 * button follows the unlocked flag and star count it is given, while a path button compares its id
 * with the stage manager's current stage. The id stored there is what OnStageButtonPressed later
 * selects, so SetUp has to come before a press.
 */
#include "screens/stage_button.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/item_manager.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "screens/ui_stage_confirm.h"
#include "screens/ui_stage_select.h"
#include "stage/stage_manager.h"

namespace {

const std::string& FaceSprite(std::size_t index) {
  // The function returns a reference, so the empty fallback must outlive the call.
  static const std::string none;
  const ItemManager* catalog = ItemManager::Instance;
  if (catalog == nullptr || index >= catalog->_stageButtonSprites.size()) return none;
  return catalog->_stageButtonSprites[index];
}

// Within the label's own string: every button is set up again on each visit to the path.
void SetNumber(const engine::Ref<engine::Text>& label, int number) {
  engine::Text* text = label.Get();
  if (text == nullptr) return;
  char digits[16];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text->text.assign(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

// Episode 1 starts at index 100; other episodes number from 0.
int StageButton::EpisodeFirstIndex() { return GameController::EpisodeSelectId == 1 ? 100 : 0; }

void StageButton::Awake() { engine::SetShown(ArrowCurrentStage, false); }

void StageButton::SetUp(int id, bool unlocked, int starCount, double highscore) {
  (void)highscore;
  _id = id;
  if (_isEventButton) {
    SetNumber(_tStage, id + 1);
    if (auto* button = GetComponent<engine::Button>()) button->interactable = unlocked;
    for (std::size_t k = 0; k < _stars.size(); ++k) {
      // A star count of 2 shows stars 0 and 1. A locked button shows none, whatever its count.
      engine::SetShown(_stars[k], unlocked && static_cast<int>(k) < starCount);
    }
    engine::SetShown(_padlock, !unlocked);
    engine::SetShown(ArrowCurrentStage, false);
    return;
  }
  // In episode 1, id 104 is labelled 5.
  SetNumber(_tStage, id - EpisodeFirstIndex() + 1);
  const StageManager* stage = StageManager::Instance;
  // _curStage counts from 1 and id from 0.
  const bool current = stage != nullptr && id == stage->_curStage - 1;
  if (auto* button = GetComponent<engine::Button>()) button->interactable = current;
  engine::Image* face = _buttonImage.Get();
  if (current) {
    UIStageSelect::totalStageUnlocked += 1;
    if (face != nullptr) face->sprite = FaceSprite(1);
  } else if (face != nullptr) {
    // Buttons other than the current one take face 0, 2 or 4 for episodes 0, 1 and 2; face 1 marks
    // the current stage in whichever episode.
    face->sprite = FaceSprite(static_cast<std::size_t>(2 * GameController::EpisodeSelectId));
  }
  engine::SetShown(ArrowCurrentStage, current);
}

void StageButton::OnStageButtonPressed() {
  // The stage and the event flag are set before ChangeScene, so the confirm scene finds them in
  // place.
  if (StageManager* stage = StageManager::Instance) stage->_curStage = _id + 1;
  if (GameController* controller = GameController::Instance) {
    controller->_isEventStageSelected = _isEventButton;
    controller->ChangeScene(GAME_SCENE::STAGE_CONFIRM);
  }
  AudioManager::Play("sfxButtonOK");
}

void StageButton::OnStageButtonPlayPressed() {
  if (GameController* controller = GameController::Instance) {
    // This press leaves _curStage as it is and goes straight to the confirm screen's start.
    controller->_isEventStageSelected = _isEventButton;
  }
  if (UIStageConfirm* confirm = UIStageConfirm::Instance) confirm->ButtonStart();
}
