// The sprite map (data/sprites/*.json) is outside input: a bad entry or file is logged with
// the file, the entry and the key, and the rest of the map still loads.
#include "app/sprite_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace {

// Feeds damaged sprite data to app::SpriteCatalog and checks that the sound data beside it
// survives. Rows of kEntries are spliced into an in-memory map and given to LoadText, while the
// file suite writes a good and a damaged file to a temporary folder and calls LoadDirectory. Both
// tests create the LogCapture before loading, because the warnings they look for are raised during
// the load. Looking up "s/good" afterwards shows that the rest of the map got through.
struct EntryCase {
  const char* name;
  const char* entry;    // the value of sprite "s/bad"
  const char* warning;  // part of the warning about it
  app::SpriteShape shape;
};

// GoogleTest finds this by argument type and prints the case name on a failure in place of the
// struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase kEntries[] = {
    {"ShapeNotText", R"({"shape": 5})", "\"shape\" that is not text", app::SpriteShape::Rect},
    {"EmojiNotText", R"({"emoji": ["x"], "shape": "circle"})", "\"emoji\" that is not text",
     app::SpriteShape::Circle},
    {"LabelNotText", R"({"shape": "rect", "label": {}})", "\"label\" that is not text",
     app::SpriteShape::Rect},
    {"ColorNotText", R"({"shape": "rect", "color": 7})", "bad color", app::SpriteShape::Rect},
    {"CornerOutOfRange", R"({"shape": "roundrect", "corner": 3})", "bad corner",
     app::SpriteShape::RoundRect},
    {"SizeNotANumber", R"({"shape": "rect", "w": "big"})", "bad w", app::SpriteShape::Rect},
    {"SizeHuge", R"({"shape": "rect", "h": 1e300})", "bad h", app::SpriteShape::Rect},
    {"UnknownShape", R"({"shape": "star"})", "neither an emoji nor a known shape",
     app::SpriteShape::Rect},
    {"NotAnObject", R"("rect")", "is not an object", app::SpriteShape::Rect},
};

class SpriteCatalogEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SpriteCatalogEntry, IsReportedAndTheMapStillLoads) {
  const EntryCase& c = GetParam();
  // The good entry comes after the bad one, so a load that gave up at "s/bad" would lose it. Its w
  // of 2 is checked below to show that its values were read too.
  const std::string json = std::string(R"({"sprites": {"s/bad": )") + c.entry +
                           R"(, "s/good": {"emoji": "🍲", "w": 2}}})";
  engine::LogCapture log;
  app::SpriteCatalog catalog;
  EXPECT_TRUE(catalog.LoadText(json, "stall.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stall.json: \"s/bad\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
  const app::SpriteEntry* bad = catalog.Find("s/bad");
  // The entry may be dropped or kept with fallback values; both pass. If kept, it must have the
  // row's shape and a usable width, even for "w": "big".
  if (bad != nullptr) {
    EXPECT_EQ(bad->shape, c.shape);
    EXPECT_GT(bad->w, 0.0f);
  }
  // ASSERT ends the test here on null, so the next line can't dereference it.
  ASSERT_NE(catalog.Find("s/good"), nullptr);
  EXPECT_EQ(catalog.Find("s/good")->w, 2.0f);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Entries, SpriteCatalogEntry, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

class SpriteCatalogFile : public ::testing::TestWithParam<test::HostileFile> {};

// A sprite file of any kind is skipped with a line naming it; the other files load.
TEST_P(SpriteCatalogFile, IsSkippedAndTheOtherFilesLoad) {
  TempFolder folder;
  test::WriteText(folder / "a_good.json", R"({"sprites": {"s/good": {"shape": "circle"}}})");
  GetParam().make(folder / "b_bad.json");
  engine::LogCapture log;
  app::SpriteCatalog catalog;
  catalog.LoadDirectory(folder.path().string());
  EXPECT_NE(catalog.Find("s/good"), nullptr);
  // The case named "Missing" needs no log line; for it the test asks only that the good file
  // loads.
  if (std::string(GetParam().name) != "Missing") {
    EXPECT_TRUE(log.Contains("b_bad.json"));
  }
}

// The argument is well-formed JSON whose "sprites" is a list where the catalog's maps have an
// object.
INSTANTIATE_TEST_SUITE_P(Files, SpriteCatalogFile,
                         ::testing::ValuesIn(test::HostileFiles(R"({"sprites": [1, 2]})")),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
