/*
 * Checks which links the opener accepts, what it records of them, and how text is escaped for use
 * inside a link. Launching stays off in the openers built here, so a result is read from the
 * return value, the recorded list and the captured log. The two parameterized suites run one table
 * row per test, and the last test joins escaping to the link check the way a mail link is put
 * together.
 */
#include "platform/link_opener.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace platform {
namespace {

struct SchemeCase {
  const char* url;
  bool allowed;
};

class LinkSchemes : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(LinkSchemes, OnlyWebAndMailLinksOpen) {
  LinkOpener opener;  // launching off: recorded only
  // The capture has to exist before Open runs, because the refusal is seen only through what is
  // logged while it is alive.
  engine::LogCapture log;
  EXPECT_EQ(opener.Open(GetParam().url), GetParam().allowed);
  // Each row gets a new opener, so the count is that of this single call: one for an accepted
  // link, none for a refused one.
  EXPECT_EQ(opener.opened().size(), GetParam().allowed ? 1u : 0u);
  EXPECT_EQ(log.Contains("refused"), !GetParam().allowed);
}

// The scheme is matched without regard to case, and a scheme with nothing behind it is refused. A
// space or line break anywhere, even in front, refuses the whole link.
INSTANTIATE_TEST_SUITE_P(
    Urls, LinkSchemes,
    ::testing::Values(
        SchemeCase{"https://example.com/privacy", true}, SchemeCase{"http://example.com", true},
        SchemeCase{"HTTPS://EXAMPLE.COM", true},
        SchemeCase{"mailto:help@example.com?subject=Hi%20there", true},
        SchemeCase{"file:///etc/passwd", false}, SchemeCase{"javascript:alert(1)", false},
        SchemeCase{"intent://scan#Intent;end", false}, SchemeCase{"market://details?id=x", false},
        SchemeCase{"ftp://example.com", false}, SchemeCase{"https://", false},
        SchemeCase{"mailto:", false}, SchemeCase{"", false}, SchemeCase{"example.com", false},
        SchemeCase{"-https://example.com", false}, SchemeCase{"https://example.com/a b", false},
        SchemeCase{"https://example.com/\n--x", false}, SchemeCase{" https://example.com", false}));

// A long session: the record keeps the latest links, oldest first, and stops growing.
TEST(LinkRecord, KeepsTheLatestLinksInOrder) {
  LinkOpener opener;
  const int made = static_cast<int>(LinkOpener::kKeptLinks) * 3;
  for (int i = 0; i < made; ++i) {
    ASSERT_TRUE(opener.Open("https://example.com/" + std::to_string(i)));
  }
  ASSERT_EQ(opener.opened().size(), LinkOpener::kKeptLinks);
  // Three times the limit is opened, so the first two thirds must have dropped out: with a limit
  // of K, entry 0 is link 2K and the last one is link 3K - 1.
  const int first = made - static_cast<int>(LinkOpener::kKeptLinks);
  for (std::size_t i = 0; i < opener.opened().size(); ++i) {
    EXPECT_EQ(opener.opened()[i],
              "https://example.com/" + std::to_string(first + static_cast<int>(i)));
  }
  // Cleared, the record starts again from the next link, none of the old ones left in it.
  opener.ClearRecorded();
  EXPECT_TRUE(opener.opened().empty());
  ASSERT_TRUE(opener.Open("mailto:a@example.com"));
  ASSERT_TRUE(opener.Open("https://example.com/again"));
  EXPECT_EQ(opener.opened(),
            (std::vector<std::string>{"mailto:a@example.com", "https://example.com/again"}));
}

struct EscapeCase {
  const char* text;
  const char* escaped;
};

class LinkEscaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LinkEscaping, PercentEncodesUtf8AndWritesSpaceAsPlus) {
  EXPECT_EQ(LinkOpener::EscapeURL(GetParam().text), GetParam().escaped);
}

// A space becomes a plus, so a real plus has to become %2B or the two could not be told apart.
// Other characters are encoded byte by byte in UTF-8: é is two bytes and gives two escapes, the
// emoji is four.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkEscaping,
    ::testing::Values(EscapeCase{"", ""}, EscapeCase{"AZaz09-_.~", "AZaz09-_.~"},
                      EscapeCase{"a b", "a+b"}, EscapeCase{"a+b", "a%2Bb"},
                      EscapeCase{"Tom & Jerry", "Tom+%26+Jerry"},
                      EscapeCase{"x=1?y#z/", "x%3D1%3Fy%23z%2F"},
                      EscapeCase{"line\nbreak", "line%0Abreak"}, EscapeCase{"é", "%C3%A9"},
                      EscapeCase{"🍲", "%F0%9F%8D%B2"}, EscapeCase{"100%", "100%25"}));

// The feedback mail's way: escape, then turn "+" into %20; an ampersand in a
// device name must not start a new field of the link.
TEST(LinkEscaping, MailBodyStaysOneField) {
  std::string body = LinkOpener::EscapeURL("Name: Budi & Sons PC");
  // The loop ends because %20 holds no plus, so each pass leaves one fewer to find.
  for (std::size_t at; (at = body.find('+')) != std::string::npos;) body.replace(at, 1, "%20");
  EXPECT_EQ(body, "Name%3A%20Budi%20%26%20Sons%20PC");
  std::string link = "mailto:help@example.com?subject=Hi&body=" + body;
  EXPECT_TRUE(LinkOpener::IsAllowed(link));
  // First and last ampersand are at the same place, so the one before body= is the only one in the
  // link.
  EXPECT_EQ(link.find('&'), link.rfind('&'));
}

}  // namespace
}  // namespace platform
