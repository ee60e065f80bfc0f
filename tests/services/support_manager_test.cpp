/*
 * Checks which links the support handlers open, how they order that against the change of screen,
 * and what the mail link and the log contain. The fixture subscribes to the scene event and the
 * link event and writes both into one list, so their relative order can be compared. Opened links
 * are read back from the link opener's record. The mail tests replace the device information, take
 * the link apart, undo its escaping and compare the plain text; others try unusual addresses and
 * search the log.
 */
#include "services/support_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "platform/device_info.h"
#include "platform/link_opener.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

// Undoes the link escaping: %XX back to its byte; `ok` false when an escape is broken.
std::string Unescape(const std::string& text, bool& ok) {
  std::string out;
  ok = true;
  // The cast matters: isxdigit is undefined for a negative char, which bytes of a non-ASCII name
  // can be.
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // The length is tested first so that the two digits are read only when they exist: "%4" at the
    // end is broken, "%41" is complete.
    if (i + 2 >= text.size() || !hex(text[i + 1]) || !hex(text[i + 2])) {
      ok = false;
      return {};
    }
    // "%26" gives 0x26, which is "&". Bytes above 0x7F come back one at a time, so a UTF-8 name is
    // rebuilt from several escapes.
    out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    // Skips the two digits; the loop's own step then passes the percent sign.
    i += 2;
  }
  return out;
}

// Everything but the name is fixed. The model carries a "+" and the system contains spaces, so
// each link built from it has both to escape, whatever the name is.
platform::DeviceInfo Device(std::string name) {
  platform::DeviceInfo info;
  info.deviceModel = "Board X1+";
  info.operatingSystem = "Linux 6.1.0 x86_64";
  info.deviceName = std::move(name);
  info.deviceType = "Desktop";
  info.deviceUniqueIdentifier = "3f2a9c1e-uid-7b";
  return info;
}

// Base of the support tests. Each test gets a controller and a support component with its own
// addresses, plus a recorder for scene and link events.
class SupportManagerTest : public test::WorldTest {
 protected:
  SupportManagerTest() {
    // Statics and recorded links outlast a single test, so they are reset before the components
    // exist and once more in the destructor.
    test::ResetGameStatics();
    platform::LinkOpener::Instance().ClearRecorded();
    controller = world.Create("Managers")->AddComponent<GameController>();
    support = world.Create("Support")->AddComponent<SupportManager>();
    support->_storePageUrl = "https://store.example.com/app/pulzen";
    support->_feedbackFormUrl = "https://forms.example.com/pulzen-feedback";
    support->_supportEmail = "support@pulzen.example.com";
    EventManager::onChangeGameSceneEvent.Add<&SupportManagerTest::OnScene>(this);
    SupportManager::onLinkEvent.Add<&SupportManagerTest::OnLink>(this);
  }
  ~SupportManagerTest() override {
    // The events are static and outlive the fixture; a handler left subscribed would be called on
    // a destroyed object.
    EventManager::onChangeGameSceneEvent.Remove<&SupportManagerTest::OnScene>(this);
    SupportManager::onLinkEvent.Remove<&SupportManagerTest::OnLink>(this);
    platform::DeviceInfo::ResetOverride();
    platform::LinkOpener::Instance().ClearRecorded();
    test::ResetGameStatics();
  }

  void OnScene(GAME_SCENE scene) {
    steps.push_back(std::string("screen ") + (scene == GAME_SCENE::STAGE_CONFIRM     ? "confirm"
                                              : scene == GAME_SCENE::STAGE_SELECTION ? "selection"
                                                                                     : "other"));
  }
  // An empty scheme leaves a trailing space, as in "link mail ", which is how a refused link
  // appears in the list.
  void OnLink(SupportLink kind, const char* scheme) {
    steps.push_back(std::string("link ") +
                    (kind == SupportLink::Mail        ? "mail"
                     : kind == SupportLink::StorePage ? "store"
                                                      : "form") +
                    " " + scheme);
  }
  const std::vector<std::string>& opened() const {
    return platform::LinkOpener::Instance().opened();
  }

  GameController* controller = nullptr;
  SupportManager* support = nullptr;
  std::vector<std::string> steps;
};

// One handler with its expected events in order. The press is a plain function pointer, so the
// lambdas that fill it can't capture anything. The name also becomes part of the test's name,
// where GoogleTest accepts only letters, digits and underscores.
struct HandlerCase {
  const char* name;
  void (*press)(SupportManager&);
  std::vector<std::string> steps;
  const char* opens;  // the start of the link opened
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.name; }

class SupportHandlers : public SupportManagerTest,
                        public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(SupportHandlers, OpenTheirLinkAndChangeTheScreenInTheirOrder) {
  const HandlerCase& c = GetParam();
  c.press(*support);
  EXPECT_EQ(steps, c.steps);
  // Must stop the test on failure, because the next line indexes the first link.
  ASSERT_EQ(opened().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix
  // without scanning the link.
  EXPECT_EQ(opened()[0].rfind(c.opens, 0), 0u) << opened()[0];
}

// The handlers differ in order as well as in target: SendEmail opens the form before the screen
// changes, OnRateUs changes the screen before it opens the store, and LinkToRatePage leaves the
// screen alone. Of the five, KirimEmail is the one that opens a mail link.
INSTANTIATE_TEST_SUITE_P(
    Cases, SupportHandlers,
    ::testing::Values(HandlerCase{"SendEmail",
                                  [](SupportManager& s) { s.SendEmail(); },
                                  {"link form https", "screen confirm"},
                                  "https://forms.example.com/"},
                      HandlerCase{"OnSendEmail",
                                  [](SupportManager& s) { s.OnSendEmail(); },
                                  {"link form https", "screen confirm"},
                                  "https://forms.example.com/"},
                      HandlerCase{"KirimEmail",
                                  [](SupportManager& s) { s.KirimEmail(); },
                                  {"link mail mailto", "screen selection"},
                                  "mailto:support@pulzen.example.com?subject="},
                      HandlerCase{"OnRateUs",
                                  [](SupportManager& s) { s.OnRateUs(); },
                                  {"screen selection", "link store https"},
                                  "https://store.example.com/"},
                      HandlerCase{"LinkToRatePage",
                                  [](SupportManager& s) { s.LinkToRatePage(); },
                                  {"link store https"},
                                  "https://store.example.com/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names hold characters with a meaning in a link: "&" would start another field, "#" a
// fragment and "%" an escape. A line break, non-ASCII bytes and an empty name are tried too.
TEST_F(SupportManagerTest, TheMailLinkStaysOneWellFormedLinkWhateverTheDeviceIsCalled) {
  for (const std::string& name :
       {std::string("Pavok's PC"), std::string("Dapur & Co"), std::string("a+b=c?d#e%f"),
        std::string("two\nlines"), std::string("Śri \xe2\x80\x94 laptop"), std::string()}) {
    SCOPED_TRACE(name);
    platform::DeviceInfo::Override(Device(name));
    const std::string link = SupportManager::MailLink("support@pulzen.example.com");
    EXPECT_TRUE(platform::LinkOpener::IsAllowed(link));
    const std::string prefix = "mailto:support@pulzen.example.com?subject=";
    ASSERT_EQ(link.rfind(prefix, 0), 0u);
    // One "?", one "&" between the two parts, no space and no "+" anywhere.
    EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1);
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find('+'), std::string::npos);
    const std::size_t amp = link.find("&body=");
    ASSERT_NE(amp, std::string::npos);
    bool ok = false;
    // Unescape leaves "+" as it is, so spaces written that way would not compare equal here.
    EXPECT_EQ(Unescape(link.substr(prefix.size(), amp - prefix.size()), ok),
              "Quendrix Kritik dan Saran");
    EXPECT_TRUE(ok);
    // Six is the length of "&body=", so the text starts right after the equals sign.
    const std::string body = Unescape(link.substr(amp + 6), ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(body,
              "Ketik kritik dan saranmu di sini\n\n\n\n________________\n Model: Board X1+\n OS: "
              "Linux 6.1.0 x86_64\n Name: " +
                  name +
                  "\n Type: Desktop\n UID: 3f2a9c1e-uid-7b\n Game Version: 1.0\n Build ID: 1 ");
  }
  // Spaces reach the mail program as %20, an ampersand as %26.
  platform::DeviceInfo::Override(Device("Dapur & Co"));
  EXPECT_NE(SupportManager::MailLink("a@b.cd").find("Name%3A%20Dapur%20%26%20Co"),
            std::string::npos);
}

TEST_F(SupportManagerTest, OnlyOnePlainAddressIsWrittenTo) {
  struct Case {
    const char* address;
    bool plain;
  };
  // The accepted rows show that dots, "+", "_" and "-" are allowed before the "@". The refused
  // ones include a missing or second "@", a domain without a dot, empty parts between dots, and
  // characters that would add a recipient, a field or a header line.
  const Case cases[] = {
      {"support@pulzen.example.com", true},
      {"first.last+games@mail.example.co.id", true},
      {"a_b-c@x-y.example", true},
      {"", false},
      {"support", false},
      {"support@localhost", false},
      {"@example.com", false},
      {"support@", false},
      {"a@@example.com", false},
      {"a@b@example.com", false},
      {"a@example.com,b@example.com", false},
      {"a@example.com?cc=b@example.com", false},
      {"a@example.com&body=x", false},
      {"a b@example.com", false},
      {"a@example.com\nBcc: b@example.com", false},
      {"a%40b@example.com", false},
      {".a@example.com", false},
      {"a..b@example.com", false},
      {"a@-example.com", false},
      {"a@example..com", false},
      {"a@example.com.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SupportManager::IsPlainAddress(c.address), c.plain) << c.address;
  }
}

TEST_F(SupportManagerTest, ARefusedAddressWritesNoMailAndStillLeavesTheScreen) {
  // Pasted into a link unchecked, the part after "?" would add a hidden recipient.
  support->_supportEmail = "support@pulzen.example.com?bcc=someone@else.example";
  support->KirimEmail();
  EXPECT_TRUE(opened().empty());
  // The link event still fires, with an empty scheme, and the screen changes as it does after a
  // mail that was opened.
  EXPECT_EQ(steps, (std::vector<std::string>{"link mail ", "screen selection"}));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "not one plain address"));
}

TEST_F(SupportManagerTest, NeitherTheMailLinkNorTheDeviceIdReachesTheLog) {
  platform::DeviceInfo::Override(Device("Laptop"));
  // The first press writes a mail and the second has its address refused, so the log is searched
  // after both outcomes.
  support->KirimEmail();
  support->_supportEmail = "bad address@example.com";
  support->KirimEmail();
  // A mail link the opener refuses is told without its subject and body.
  platform::LinkOpener::Instance().Open(SupportManager::MailLink("a b@example.com"));
  for (const engine::LogLine& line : world.log().lines()) {
    // The search is case-sensitive: "uid" is a piece of the device id set by Device, while the
    // label in the mail body is written "UID".
    EXPECT_EQ(line.text.find("uid"), std::string::npos) << line.text;
    // MailLink puts "subject" into the links it builds, so a logged link would show up by that
    // word even without the id.
    EXPECT_EQ(line.text.find("subject"), std::string::npos) << line.text;
  }
}

}  // namespace
