/*
 * Takes the player from the start-up panel to the title. Awake reads the saved agreement count and
 * shows or hides the panel by it, then Start hides the panel and opens the title whatever the
 * count is. A press of the button raises the count and stores it for the next run's Awake.
 */
#include "screens/disclaimer_class.h"

#include "engine/log.h"
#include "platform/link_opener.h"
#include "platform/preference_store.h"
#include "screens/ui_menu.h"

namespace {

// Without a menu instance the title can't open; that is logged and the caller carries on.
void ShowTitle() {
  if (UIMenu* menu = UIMenu::Instance) {
    menu->PlayIntro();
  } else {
    engine::Log::Warning("DisclaimerClass: no screen router to open the title with");
  }
}

}  // namespace

void DisclaimerClass::Awake() {
  disclaimerCount = platform::PreferenceStore::Instance().GetInt("disclaimerCount", 0);
  if (disclaimerCount < 0) disclaimerCount = 0;  // a damaged count means not yet agreed
  engine::GameObject* panel = _disclaimer.Get();
  if (disclaimerCount > 0) {
    ShowTitle();
    if (panel != nullptr) panel->SetActive(false);
  } else if (panel != nullptr) {
    panel->SetActive(true);
  }
}

void DisclaimerClass::Start() { AskPermission(); }

// Nothing is asked here: the count isn't looked at, so a first run goes on to the title too.
void DisclaimerClass::AskPermission() {
  if (engine::GameObject* panel = _disclaimer.Get()) panel->SetActive(false);
  InitGame();
}

void DisclaimerClass::InitGame() {
  ShowTitle();
  if (engine::GameObject* panel = _disclaimer.Get()) panel->SetActive(false);
}

void DisclaimerClass::ButtonPressed() {
  ++disclaimerCount;
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  prefs.SetInt("disclaimerCount", disclaimerCount);
  // Saved at once, so the next run's Awake reads a count above 0, such as 1 after a first press.
  prefs.Save();
  ShowTitle();
  if (engine::GameObject* panel = _disclaimer.Get()) panel->SetActive(false);
}

void DisclaimerClass::First() {
  StartCoroutine(RequestPermission());
  platform::PreferenceStore::Instance().SetInt("first", 1);
}

// InitGame waits for the end of the frame, so First has returned before the title opens.
engine::Routine DisclaimerClass::RequestPermission() {
  co_await engine::EndOfFrame{};
  InitGame();
}

void DisclaimerClass::GoToAppSettings() {}

void DisclaimerClass::ButtonPrivatcyPolicy() {
  if (_privacyPolicyUrl.empty()) {
    // The missing link is logged at the first press only; later presses do nothing.
    if (!_linkWarned)
      engine::Log::Warning("DisclaimerClass: no privacy-policy link in the settings");
    _linkWarned = true;
    return;
  }
  platform::LinkOpener::Instance().Open(_privacyPolicyUrl);
}
