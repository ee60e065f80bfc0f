// The tutorial's lines: each step the hand shows, and the end of the tutorial.

#include "app/event_printer.h"
#include "app/report.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "screens/ui_tutorial.h"

namespace app {

namespace {

const char* ActionName(ACTION_TYPE action) {
  static constexpr const char* kNames[] = {
      "NULL",          "TAP_KOMPOR",  "COOK_FINISH", "BASE_FOOD_READY",
      "TOPPING_READY", "FOOD_SERVED", "COIN_COLLECT"};
  const auto i = static_cast<unsigned>(action);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "UNKNOWN";
}

// Steps are the tutorial's own calls, so the lines watch which step it shows.
class TutorialEventLines : public EventLines {
 public:
  engine::Ref<UITutorial> _tutorial;

 protected:
  // Asked every frame; a new step is out of line and called last, so the other frames save
  // no registers for its calls.
  void LateUpdate() override {
    const UITutorial* tutorial = _tutorial.Get();
    if (tutorial == nullptr) return;
    const char* step = tutorial->currentStep();
    if (step == _shown) return;
    StepShown(*tutorial, step);
  }

 private:
  [[gnu::noinline]] void StepShown(const UITutorial& tutorialRef, const char* step) {
    const UITutorial* tutorial = &tutorialRef;
    _shown = step;
    EventPrinter* out = printer();
    if (out != nullptr) {
      out->Begin("tutorial_step");
      if (step != nullptr) {
        out->Append(",\"step\":\"%s\",\"gesture\":\"%s\",\"stop\":\"%s\"", step,
                    tutorial->_gestures == TUTORIAL_GESTURE::TAP ? "TAP" : "DRAG_DROP",
                    ActionName(tutorial->_stopAction));
      } else {
        out->Append(",\"step\":\"EndTutorial\"");
      }
      out->Finish();
    }
    Report::Line("tutorial: ", step != nullptr ? step : "EndTutorial");
  }

  const char* _shown = nullptr;
};

}  // namespace

void AddTutorialEventLines(engine::GameObject& printer, UITutorial& tutorial) {
  printer.AddComponent<TutorialEventLines>()->_tutorial = &tutorial;
}

}  // namespace app
