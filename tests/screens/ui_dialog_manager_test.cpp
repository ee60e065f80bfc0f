// The story dialog on the engine's clock: typing, the prompt, presses, both speakers'
// avatars, narration, messages, and what a bad dialogue or name does.
#include "screens/ui_dialog_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "platform/dialogue_assign.h"
#include "platform/dialogue_library.h"
#include "platform/localization_service.h"
#include "tests/support/game_statics.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world.h"

namespace {

using platform::DialogueLibrary;
using platform::DialogueValueKind;

// "Pagi di Jalan Melati" is 20 characters; Nek's second line is the same node's second line.
constexpr const char* kTale = R"({"nodes": [
  {"id": "open", "tag": "Naration", "vars": {"name": "", "id": 99},
   "lines": [{"English": "Pagi di Jalan Melati", "Indonesia": "Pagi di Jalan Melati"}],
   "next": "raka"},
  {"id": "raka", "player": true, "vars": {"name": "Raka", "id": 14},
   "lines": [{"English": "Kopi ☕ dan 🍲!", "Indonesia": "Kopi ☕ dan 🍲!"}], "next": "nek"},
  {"id": "nek", "vars": {"name": "Nek Ijah", "id": 1},
   "lines": [{"English": "One.", "Indonesia": "Satu."}, {"English": "Two.", "Indonesia": "Dua."}],
   "next": "nek2"},
  {"id": "nek2", "vars": {"name": "Nek Ijah", "id": 1},
   "lines": [{"English": "Three.", "Indonesia": "Tiga."}], "next": "rina"},
  {"id": "rina", "vars": {"name": "Bu Rina", "id": 40},
   "lines": [{"English": "No face.", "Indonesia": "Tanpa wajah."}], "next": "raka2"},
  {"id": "raka2", "player": true, "vars": {"name": "Raka", "id": 99},
   "lines": [{"English": "Me, unseen.", "Indonesia": "Aku."}], "next": "jali"},
  {"id": "jali", "vars": {"name": "Bang Jali", "id": 21},
   "lines": [{"English": "Bye.", "Indonesia": "Dah."}]}
]})";

// Each message takes a different path. The one on a is unknown and only draws a warning, b's moves
// on without a press, and c's closes the dialogue, so d is there to show that nothing follows the
// close. These lines have English text alone, so they depend on the language that SetUp chooses.
constexpr const char* kMessages = R"({"nodes": [
  {"id": "a", "vars": {"name": "A", "id": 2, "sfx": "", "message": "Nope"},
   "lines": [{"English": "Hi."}], "next": "b"},
  {"id": "b", "vars": {"name": "B", "id": 3, "sfx": "", "message": "TapDialog"},
   "lines": [{"English": "Skipped over."}], "next": "c"},
  {"id": "c", "vars": {"name": "C", "id": 4, "sfx": "", "message": "ENDDialog"},
   "lines": [{"English": "Last words."}], "next": "d"},
  {"id": "d", "vars": {"name": "D", "id": 5}, "lines": [{"English": "Never shown."}]}
]})";

// The frame and the animator sit on the avatar's own object and the skeleton on a child of it. A
// look can therefore be hidden while its animator stays active and can still be asked for its
// state.
struct Avatar {
  engine::Image* frame = nullptr;
  engine::Skeleton* skeleton = nullptr;
  engine::Animator* anim = nullptr;
};

// The manager sits on the root, which stays active, and the screen it shows and hides is a child
// of that root. Tests drive it with AssignDialog and Press, let time pass through the world, and
// then read its fields, its texts and the two lists that onStep fills.
class DialogTest : public test::WorldTest {
 protected:
  void SetUp() override {
    // DialogActive is static, so a test that ends in the middle of a dialogue would leave it true
    // for the next one. TearDown resets the statics again for the same reason.
    test::ResetGameStatics();
    WriteBytes(folder / "Tale.json", kTale);
    WriteBytes(folder / "Messages.json", kMessages);
    // Both dialogues have to load: a fatal failure in SetUp makes GoogleTest skip the test body,
    // so no test runs on a half-filled library. The list's numbers do not follow the order of
    // writing, since Tale is written first but is number 1.
    ASSERT_EQ(
        DialogueLibrary::Instance().Load(folder.path(), {{"name", DialogueValueKind::Text},
                                                         {"id", DialogueValueKind::WholeNumber}}),
        2u);
    // Read before it is overwritten, because the language belongs to a process-wide service and
    // TearDown has to put the old one back.
    language = platform::LocalizationService::Instance().CurrentLanguage();
    platform::LocalizationService::Instance().SetCurrentLanguage("English");

    // Components wake when this scope closes at the end of SetUp, which is why the manager can be
    // added first and have its fields filled in afterwards.
    engine::BuildScope scope(world.scene());
    engine::GameObject* root = world.Create("Dialogs");
    dialogs = root->AddComponent<UIDialogManager>();
    dialogs->_enableSkip = true;
    dialog = world.Create("UIDialog", root);
    auto* anim = dialog->AddComponent<engine::Animator>();
    anim->AddState("Shown", 1.0f, true);
    // The clip lasts 0.6 s, but the tests expect the screen to stay active until about 2 s after a
    // dialogue closes, so hiding it is not tied to the end of the clip.
    anim->AddState("FadeOut", 0.6f, false);
    anim->AddTransition("", "FadeOut", "triggerFadeOut");
    dialogs->UIDialog = dialog;
    dialogs->_dialogAnimation = anim;
    dialogs->_sceneDialogueAssign = dialog->AddComponent<platform::DialogueAssign>();
    player = MakeAvatar("PlayerAvatar");
    other = MakeAvatar("OtherAvatar");
    dialogs->_avatarPlayer = player.frame;
    dialogs->_playerSkeletonAvatar = player.skeleton;
    dialogs->_animPlayerAvatar = player.anim;
    dialogs->_avatarNPC = other.frame;
    dialogs->_npcSkeletonAvatar = other.skeleton;
    dialogs->_animNpcAvatar = other.anim;
    dialogs->_panel_Player = world.Create("PlayerPanel", dialog);
    dialogs->_panel_NPC = world.Create("OtherPanel", dialog);
    dialogs->_tName_player = Text("PlayerName", dialogs->_panel_Player.Get());
    dialogs->_tText_player = Text("PlayerText", dialogs->_panel_Player.Get());
    dialogs->_tAction_player = Text("PlayerNext", dialogs->_panel_Player.Get());
    dialogs->_tName_npc = Text("OtherName", dialogs->_panel_NPC.Get());
    dialogs->_tText_npc = Text("OtherText", dialogs->_panel_NPC.Get());
    dialogs->_tAction_npc = Text("OtherNext", dialogs->_panel_NPC.Get());
    // Copies the node and dialogue names into strings of the fixture's own, so the lists can be
    // compared long after the report is gone. Other kinds of step are ignored.
    dialogs->onStep = [this](const UIDialogManager::Report& r) {
      if (r.step == UIDialogManager::Step::Line) lines.push_back(std::string(r.node));
      if (r.step == UIDialogManager::Step::Closed) closed.push_back(std::string(r.dialogue));
    };
  }
  // The library and the language outlive a single test, so both are put back once the base class
  // has finished with the world. Otherwise the next fixture would start with these two dialogues
  // and English.
  void TearDown() override {
    WorldTest::TearDown();
    DialogueLibrary::Instance().Clear();
    platform::LocalizationService::Instance().SetCurrentLanguage(language);
    test::ResetGameStatics();
  }

  Avatar MakeAvatar(const char* name) {
    Avatar a;
    engine::GameObject* go = world.Create(name, dialog);
    a.anim = go->AddComponent<engine::Animator>();
    a.anim->AddState("Idle", 1.0f, true);
    a.anim->AddState("AvatarAppear", 0.35f, false);
    // AvatarAppear returns to Idle by itself after 0.35 s. A test that waits longer than that
    // knows that any appearance it sees next was started by a new line.
    a.anim->AddExitTransition("AvatarAppear", "Idle");
    a.frame = go->AddComponent<engine::Image>();
    a.skeleton = world.Create("Look", go)->AddComponent<engine::Skeleton>();
    return a;
  }
  engine::Text* Text(const char* name, engine::GameObject* parent) {
    return world.Create(name, parent)->AddComponent<engine::Text>();
  }
  // Presses once and steps a frame (the press is read by that frame's update).
  void Press() {
    dialogs->Press();
    world.StepFrames(1);
  }
  // Waits until "Next" shows, then presses.
  void ReadAndTap() {
    // Waits at most 64 * 20 frames, which is 20 s of game time, so a dialogue that never offers
    // its prompt fails the assert below instead of hanging the run. The assert leaves only this
    // helper, so a caller that goes on to index by line checks the line count itself.
    for (int i = 0; i < 64 * 20 && !dialogs->enableNextText; ++i) world.StepFrames(1);
    ASSERT_TRUE(dialogs->enableNextText);
    Press();
  }
  // Looks at the skeleton's own object only. A hidden parent, such as the whole dialog after its
  // fade, does not change the answer.
  bool Shown(const engine::Skeleton* s) const { return s->gameObject().activeSelf(); }
  // Takes any tint with red below 0.9 as grey, so the exact shade can change without breaking the
  // tests.
  bool Grey(const engine::Skeleton* s) const { return s->color.r < 0.9f; }
  // Reads the non-player side, where narration appears too. Lines spoken by the player are read
  // from _tText_player instead.
  const std::string& Typed() const { return dialogs->_tText_npc->text; }

  TempFolder folder;
  std::string language;
  UIDialogManager* dialogs = nullptr;
  engine::GameObject* dialog = nullptr;
  Avatar player;
  Avatar other;
  // Holds one entry for each line shown, not for each node: a node with two lines, such as nek,
  // appears twice in a row.
  std::vector<std::string> lines;
  std::vector<std::string> closed;
};

// Measures the typing by stepping one frame at a time and noting when the text is complete and
// when the prompt appears. Twenty characters in 2 s is a tenth of a second for each.
TEST_F(DialogTest, TwentyCharactersTypeInTwoSecondsAndNextShowsAFifthOfASecondLater) {
  // One sixty-fourth is exact in binary, so frame * kFrame adds no rounding error to the measured
  // times.
  constexpr double kFrame = 1.0 / 64.0;
  world.StepFrames(1);
  EXPECT_FALSE(dialog->activeSelf());
  dialogs->AssignDialog("Tale");
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(UIDialogManager::DialogActive);
  EXPECT_EQ(dialogs->textLenMax, 20);
  // A negative time means not seen yet, so each moment is recorded once, on the first frame that
  // shows it.
  double complete = -1.0;
  double prompt = -1.0;
  for (int frame = 1; frame <= 64 * 3 && prompt < 0.0; ++frame) {
    world.StepFrames(1);
    const double t = frame * kFrame;
    // Frame 64 is one second in, where 10 of the 20 characters are due. The tolerance of one
    // covers a character that falls just on either side of the frame.
    if (frame == 64) {
      EXPECT_NEAR(static_cast<double>(dialogs->textLen), 10.0, 1.0);
    }
    // Completing the text and offering the prompt are separate states: _isEnableNextDialog turns
    // on with the last character, enableNextText only after the pause. Both panels' texts are
    // filled, although only one panel is visible.
    if (complete < 0.0 && dialogs->_isEnableNextDialog) {
      complete = t;
      EXPECT_EQ(Typed(), "Pagi di Jalan Melati");
      EXPECT_EQ(dialogs->_tText_player->text, "Pagi di Jalan Melati");
      EXPECT_FALSE(dialogs->_tAction_npc->enabled());
      // A press before "Next" shows changes nothing.
      dialogs->Press();
    }
    if (prompt < 0.0 && dialogs->enableNextText) prompt = t;
  }
  EXPECT_NEAR(complete, 2.0, kFrame);
  // The pause of 0.2 s is 12.8 frames, so it shows after 13 frames, or 0.203 s. One frame of
  // tolerance is as fine as this loop can measure.
  EXPECT_NEAR(prompt - complete, 0.2, kFrame);
  EXPECT_TRUE(dialogs->_tAction_npc->enabled());
  EXPECT_EQ(lines, (std::vector<std::string>{"open"}));
  // One press is one line.
  Press();
  EXPECT_EQ(lines, (std::vector<std::string>{"open", "raka"}));
  EXPECT_FALSE(dialogs->enableNextText);
}

// Half a second types about 5 of the 20 characters. The first press must complete the line and
// offer the prompt in the same frame, without the usual pause, and must not also count as the
// press that moves on.
TEST_F(DialogTest, APressWhileTypingShowsTheWholeLineAndTheNextPressMovesOn) {
  world.StepFrames(1);
  dialogs->AssignDialog("Tale");
  world.Step(0.5);
  Press();
  EXPECT_EQ(Typed(), "Pagi di Jalan Melati");
  EXPECT_TRUE(dialogs->enableNextText);
  EXPECT_EQ(lines.size(), 1u);
  Press();
  EXPECT_EQ(lines, (std::vector<std::string>{"open", "raka"}));
  // Without skipping, a press while typing does nothing.
  dialogs->_enableSkip = false;
  // About 3 of the 13 characters of Raka's line are typed by now, so the press lands in the middle
  // of typing, the case in which _enableSkip decides.
  world.Step(0.3);
  Press();
  EXPECT_FALSE(dialogs->_isEnableNextDialog);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(DialogTest, EachLineShowsItsSpeakerAndTheOtherSidesLastSpeakerInGrey) {
  struct Step {
    const char* node;
    bool playerPanel;
    const char* name;        // on the speaking side
    const char* playerSkin;  // "" : hidden
    bool playerGrey;
    const char* otherSkin;
    bool otherGrey;
    bool appear;  // "AvatarAppear" played on both avatars
  };
  // An appearance belongs to a new speaker on the non-player side: the first line of nek, then
  // rina, then jali. Raka's lines start none. A side remembers its last look, even when that was
  // none: after raka2 has no look, jali's line hides the player instead of bringing Masmas back in
  // grey.
  const Step steps[] = {
      {"open", false, "", "", false, "", false, false},  // narration: no name, no avatars
      {"raka", true, "Raka", "Masmas", false, "", false, false},
      {"nek", false, "Nek Ijah", "Masmas", true, "Nenek", false, true},
      {"nek", false, "Nek Ijah", "Masmas", true, "Nenek", false, false},   // its second line
      {"nek2", false, "Nek Ijah", "Masmas", true, "Nenek", false, false},  // same speaker
      {"rina", false, "Bu Rina", "Masmas", true, "", false, true},         // a look past 32: none
      {"raka2", true, "Raka", "", false, "", false, false},  // 99: none; Rina had none
      {"jali", false, "Bang Jali", "", false, "Ojol", false, true},
  };
  world.StepFrames(1);
  dialogs->AssignDialog("Tale");
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(std::string("line ") + std::to_string(i + 1) + " " + s.node);
    if (i > 0) {
      // This wait is longer than the 0.35 s clip, so an AvatarAppear state found after the tap
      // cannot be left over from the line before.
      world.Step(0.4);  // the last appearance is over
      ReadAndTap();
    }
    // Fatal, because the checks below call lines.back() and compare it with row i, which means
    // nothing once the counts differ.
    ASSERT_EQ(lines.size(), i + 1);
    EXPECT_EQ(lines.back(), s.node);
    EXPECT_EQ(dialogs->_panel_Player->activeSelf(), s.playerPanel);
    EXPECT_EQ(dialogs->_panel_NPC->activeSelf(), !s.playerPanel);
    EXPECT_EQ((s.playerPanel ? dialogs->_tName_player : dialogs->_tName_npc)->text, s.name);
    EXPECT_EQ((s.playerPanel ? dialogs->_tAction_player : dialogs->_tAction_npc)->text, "Next");
    EXPECT_EQ(Shown(player.skeleton), s.playerSkin[0] != '\0');
    // A hidden skeleton may still hold an old skin and tint, so these are compared only while it
    // is shown.
    if (Shown(player.skeleton)) {
      EXPECT_EQ(player.skeleton->skin(), s.playerSkin);
      EXPECT_EQ(Grey(player.skeleton), s.playerGrey);
    }
    EXPECT_EQ(Shown(other.skeleton), s.otherSkin[0] != '\0');
    if (Shown(other.skeleton)) {
      EXPECT_EQ(other.skeleton->skin(), s.otherSkin);
      EXPECT_EQ(Grey(other.skeleton), s.otherGrey);
    }
    // Both animators are checked against one flag, since the avatars appear together even when one
    // look is hidden, as the player's is on jali's line.
    EXPECT_EQ(player.anim->IsInState("AvatarAppear"), s.appear);
    EXPECT_EQ(other.anim->IsInState("AvatarAppear"), s.appear);
  }
  // The last tap reaches the end: the dialog closes and fades out.
  ReadAndTap();
  EXPECT_EQ(lines.size(), std::size(steps));
  EXPECT_FALSE(UIDialogManager::DialogActive);
  EXPECT_FALSE(dialogs->_panel_NPC->activeSelf());
  EXPECT_EQ(closed, (std::vector<std::string>{"Tale"}));
  EXPECT_TRUE(dialog->activeSelf());
  // Brackets the delay before hiding: still active 1.9 s after the close, gone at 2.1 s.
  world.Step(1.9);
  EXPECT_TRUE(dialog->activeSelf());
  world.Step(0.2);
  EXPECT_FALSE(dialog->activeSelf());
  Press();  // nothing runs: nothing happens
  EXPECT_EQ(lines.size(), std::size(steps));
}

TEST_F(DialogTest, MultiByteCharactersTypeWhole) {
  world.StepFrames(1);
  dialogs->AssignDialog("Tale");
  Press();
  world.Step(0.3);
  Press();
  ASSERT_EQ(lines.back(), "raka");
  const std::string whole = "Kopi ☕ dan 🍲!";
  // The line has 13 characters but 18 bytes, as the cup takes three bytes and the pot of food
  // four. A length counted in bytes would fail here.
  EXPECT_EQ(dialogs->textLenMax, 13);
  std::vector<std::string> seen;
  for (int i = 0; i < 64 * 2 && !dialogs->_isEnableNextDialog; ++i) {
    world.StepFrames(1);
    const std::string& typed = dialogs->_tText_player->text;
    // Keeps each distinct text once and skips the empty start, so seen[n] is the text with n + 1
    // characters. A character lasts about 6 frames, so stepping single frames misses none.
    if (!typed.empty() && (seen.empty() || seen.back() != typed)) seen.push_back(typed);
  }
  ASSERT_GE(seen.size(), 13u);
  // Six characters end on the cup and twelve on the pot of food. Typing by bytes would put a cut
  // character in these places, which the prefix check below could not notice, since half a
  // character is still a prefix.
  EXPECT_EQ(seen[5], "Kopi ☕");
  EXPECT_EQ(seen[11], "Kopi ☕ dan 🍲");
  for (const std::string& typed : seen) EXPECT_EQ(whole.compare(0, typed.size(), typed), 0);
  EXPECT_EQ(seen.back(), whole);
}

TEST_F(DialogTest, MessagesRunFromAFixedTableOnly) {
  world.StepFrames(1);
  engine::LogCapture log;
  dialogs->AssignDialog("Messages");
  world.StepFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "asks for \"Nope\""));
  EXPECT_EQ(lines, (std::vector<std::string>{"a"}));
  // "TapDialog" shows the next line at once; "ENDDialog" then closes the whole dialog.
  ReadAndTap();
  // These frames let both messages take effect: b's brings up c, and c's ends the dialogue. No
  // further press is made.
  world.StepFrames(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(UIDialogManager::DialogActive);
  EXPECT_EQ(closed, (std::vector<std::string>{"Messages"}));
  world.Step(2.1);
  EXPECT_FALSE(dialog->activeSelf());
  Press();
  EXPECT_EQ(lines.size(), 3u);
}

// A name has to match a loaded dialogue exactly; a path or a file ending is not stripped. An
// unknown name still brings up the screen and fades it out, while a number outside the list leaves
// it hidden.
TEST_F(DialogTest, UnknownNamesAndNumbersBeginNothing) {
  world.StepFrames(1);
  for (const char* name : {"NoSuchTale", "../Tale", "Tale.json"}) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the warning for one cannot satisfy the check for the next.
    engine::LogCapture log;
    dialogs->AssignDialog(name);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no dialogue"));
    EXPECT_FALSE(UIDialogManager::DialogActive);
    EXPECT_TRUE(lines.empty());
    world.Step(2.1);  // the dialog screen fades out
    EXPECT_FALSE(dialog->activeSelf());
  }
  // By number: outside the list nothing at all; inside, that dialogue.
  dialogs->AssignDialog(2);
  // Two dialogues are loaded, so 2 is the first number past the end and -1 lies below the start.
  dialogs->AssignDialog(-1);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(UIDialogManager::DialogActive);
  dialogs->AssignDialog(1);
  EXPECT_TRUE(UIDialogManager::DialogActive);
  EXPECT_EQ(lines, (std::vector<std::string>{"open"}));
  EXPECT_EQ(dialogs->_sceneDialogueAssign->dialogueName, "Tale");
}

TEST_F(DialogTest, ADialogBegunWhileTheLastFadesOutStaysOnScreen) {
  world.StepFrames(1);
  dialogs->AssignDialog("Messages");
  ReadAndTap();
  world.StepFrames(2);
  ASSERT_FALSE(UIDialogManager::DialogActive);  // closed, fading out
  // The 0.6 s clip is over by now, but the hiding due at 2 s is still pending. Tale then runs to
  // about 2.5 s, so a pending hide that was not dropped would switch the screen off under it.
  world.Step(1.0);
  dialogs->AssignDialog("Tale");
  world.Step(1.5);  // past the first fade-out's end
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(UIDialogManager::DialogActive);
  EXPECT_FALSE(dialogs->_dialogAnimation->IsInState("FadeOut"));
}

}  // namespace
