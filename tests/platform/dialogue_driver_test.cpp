/*
 * Walks dialogues through DialogueDriver, from beginning by name or by assignment, over the nodes
 * and their lines, to the end and past it. The fixture writes two dialogue files, loads them into
 * a library and attaches a driver to a world object; attaching also supplies the DialogueAssign
 * component that names the dialogue to begin. The driver keeps the current node and line, Advance
 * moves along the "next" links, and End clears the run.
 */
#include "platform/dialogue_driver.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/dialogue_assign.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// Three nodes chained open, sari, budi. The last has no "next" and a line in English alone, so it
// serves both the step past the last node and the fallback between languages.
constexpr const char* kMorning = R"({"nodes": [
  {"id": "open", "tag": "Naration", "vars": {"name": "", "id": 99},
   "lines": [{"Indonesia": "Pagi.", "English": "Morning."}], "next": "sari"},
  {"id": "sari", "player": true, "vars": {"name": "Sari", "id": 3, "sfx": "sfxButtonOK"},
   "lines": [{"Indonesia": "Satu", "English": "One"}, {"Indonesia": "Dua", "English": "Two"}],
   "next": "budi"},
  {"id": "budi", "vars": {"name": "Budi", "id": 7}, "lines": [{"English": "Only English"}]}
]})";

// The link from "b" back to "a" would make a loop if it were followed; the End tag on "b" is what
// stops the walk there.
constexpr const char* kTagged = R"({"nodes": [
  {"id": "a", "lines": [{"English": "Bye"}], "next": "b"},
  {"id": "b", "tag": "End", "next": "a"}
]})";

class DialogueWalk : public test::WorldTest {
 protected:
  void SetUp() override {
    WriteBytes(folder / "Morning.json", kMorning);
    WriteBytes(folder / "Tagged.json", kTagged);
    // The files must be on disk before this load, and the library filled before a dialogue can
    // begin. A count other than 2 stops the setup here.
    ASSERT_EQ(library.Load(folder.path()), 2u);
    auto* object = world.Create("Dialogs");
    driver = DialogueDriver::AttachTo(*object, library);
    assign = object->GetComponent<DialogueAssign>();
    ASSERT_NE(assign, nullptr);
  }
  TempFolder folder;
  DialogueLibrary library;
  DialogueDriver* driver = nullptr;
  DialogueAssign* assign = nullptr;
};

TEST_F(DialogueWalk, NodesInOrderThenTheEndAfterTheLastNode) {
  ASSERT_TRUE(assign->Assign("Morning"));
  ASSERT_TRUE(driver->Begin(*assign));
  ASSERT_TRUE(driver->IsRunning());
  EXPECT_EQ(driver->runningName(), "Morning");

  const DialogueNode* node = driver->CurrentNode();
  EXPECT_EQ(node->id, "open");
  EXPECT_FALSE(node->player);
  EXPECT_FALSE(node->end);
  EXPECT_EQ(node->tag, "Naration");
  EXPECT_EQ(node->GetText("name"), "");
  EXPECT_EQ(node->GetInt("id"), 99);
  EXPECT_EQ(node->Line(0, "English"), "Morning.");
  EXPECT_EQ(node->Line(0, "Indonesia"), "Pagi.");

  driver->Advance();
  node = driver->CurrentNode();
  EXPECT_EQ(node->id, "sari");
  EXPECT_TRUE(node->player);
  EXPECT_EQ(node->vars.size(), 3u);
  EXPECT_EQ(node->GetText("sfx"), "sfxButtonOK");
  EXPECT_EQ(node->Variable("message"), nullptr);
  EXPECT_EQ(node->GetInt("name"), std::nullopt);  // a text is not a number
  ASSERT_EQ(node->lineCount(), 2u);
  // Choosing a line doesn't move the node. The next Advance puts the index back to 0, as checked
  // on "budi".
  driver->SetCurrentLineIndex(1);
  EXPECT_EQ(driver->currentLineIndex(), 1u);
  EXPECT_EQ(node->Line(driver->currentLineIndex(), "Indonesia"), "Dua");

  driver->Advance();
  node = driver->CurrentNode();
  EXPECT_EQ(node->id, "budi");
  EXPECT_EQ(driver->currentLineIndex(), 0u);
  EXPECT_FALSE(node->end);  // a node without next is still shown
  {
    engine::LogCapture log;
    // With no Indonesian text the line falls back to the English one and a warning is logged, so
    // the player sees something other than an empty box.
    EXPECT_EQ(node->Line(0, "Indonesia"), "Only English");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no Indonesia text"));
  }
  // "budi" has one line, so index 1 is past its end and gives an empty text.
  EXPECT_EQ(node->Line(1, "English"), "");

  for (int i = 0; i < 2; ++i) {  // the end holds however often it is advanced
    driver->Advance();
    node = driver->CurrentNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->end);
    EXPECT_EQ(node->lineCount(), 0u);
    // The end reached after the last node is a real node without lines or variables, so a reader
    // needs no null check until End() is called.
    EXPECT_TRUE(node->vars.empty());
    EXPECT_TRUE(driver->IsRunning());
  }

  driver->End();
  EXPECT_FALSE(driver->IsRunning());
  EXPECT_EQ(driver->CurrentNode(), nullptr);
  EXPECT_EQ(driver->runningName(), "");
  driver->Advance();  // nothing runs: nothing happens
  EXPECT_EQ(driver->CurrentNode(), nullptr);
}

TEST_F(DialogueWalk, ANodeTaggedEndIsItselfTheEnd) {
  ASSERT_TRUE(driver->Begin("Tagged"));
  driver->Advance();
  ASSERT_TRUE(driver->CurrentNode()->end);
  // "b" names "a" as its next, yet advancing stays on "b" because an End node's link isn't
  // followed.
  driver->Advance();
  EXPECT_EQ(driver->CurrentNode()->id, "b");
}

TEST_F(DialogueWalk, UnknownNamesChangeNothingAndABeginReplacesTheRunningDialogue) {
  ASSERT_TRUE(assign->Assign("Morning"));
  EXPECT_FALSE(assign->Assign("../Morning"));
  EXPECT_EQ(assign->dialogueName, "Morning");

  ASSERT_TRUE(driver->Begin("Morning"));
  driver->Advance();
  engine::LogCapture log;
  // A failed Begin leaves the running dialogue at its node: it stays on "sari" and doesn't return
  // to "open".
  EXPECT_FALSE(driver->Begin("Nothing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Nothing"));
  EXPECT_EQ(driver->CurrentNode()->id, "sari");

  ASSERT_TRUE(driver->Begin("Tagged"));
  EXPECT_EQ(driver->CurrentNode()->id, "a");

  // Reloading the set under a running dialogue leaves it readable to its end.
  library.Load(folder / "gone");
  EXPECT_EQ(driver->CurrentNode()->Line(0, "English"), "Bye");
  driver->Advance();
  EXPECT_TRUE(driver->CurrentNode()->end);
  // The running dialogue outlived the reload, but a new Begin looks in the set as it is now, which
  // is empty.
  EXPECT_FALSE(driver->Begin("Tagged"));
}

TEST_F(DialogueWalk, AttachingAgainAddsNothing) {
  auto& object = driver->gameObject();
  EXPECT_EQ(DialogueDriver::AttachTo(object, library), driver);
  // The two components are the driver and its DialogueAssign; a second attach returns the existing
  // driver.
  EXPECT_EQ(object.componentCount(), 2u);
}

}  // namespace
}  // namespace platform
