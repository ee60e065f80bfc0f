// The story dialogs' lines: a dialogue begun, each line shown (which node, whose side, who
// speaks), and its end.
#include <string>

#include "app/event_printer.h"
#include "app/report.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "screens/ui_dialog_manager.h"

namespace app {

namespace {

// Writes each dialog step twice: as a JSON line through the printer on the same object, and in the
// report.
class DialogEventLines : public EventLines {
 public:
  void OnStep(const UIDialogManager::Report& step) {
    // Looked up at each step. Without a printer the JSON line is skipped, but the report is still
    // written.
    EventPrinter* out = printer();
    switch (step.step) {
      case UIDialogManager::Step::Begun:
        if (out != nullptr) {
          out->Begin("dialog_start");
          out->AppendString("name", step.dialogue);
          out->Finish();
        }
        Report::Line("dialog ", step.dialogue, " begins");
        break;
      case UIDialogManager::Step::Line:
        if (out != nullptr) {
          out->Begin("dialog_line");
          out->AppendString("name", step.dialogue);
          out->AppendString("node", step.node);
          // The flag becomes a word, so scripts need not know whose side true stands for.
          out->AppendString("side", step.player ? "player" : "other");
          out->AppendString("speaker", step.speaker);
          out->Finish();
        }
        Report::Count("dialog lines");
        break;
      case UIDialogManager::Step::Closed:
        if (out != nullptr) {
          out->Begin("dialog_end");
          out->AppendString("name", step.dialogue);
          out->Finish();
        }
        Report::Line("dialog ", step.dialogue, " ends");
        break;
    }
  }
};

}  // namespace

void AddDialogEventLines(engine::GameObject& printer, UIDialogManager& dialogs) {
  const engine::Ref<DialogEventLines> lines(printer.AddComponent<DialogEventLines>());
  // Assigned rather than added, so this replaces any handler set before, and a later assignment
  // would silence these lines. The weak handle lets the dialog manager outlive the component: its
  // steps are then ignored.
  dialogs.onStep = [lines](const UIDialogManager::Report& step) {
    if (DialogEventLines* l = lines.Get()) l->OnStep(step);
  };
}

}  // namespace app
