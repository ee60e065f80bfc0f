#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The start-up disclaimer. Whatever it once showed, its start step hides it and opens the
// title, so every run begins on the title with the coin bar.
class DisclaimerClass : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _disclaimer;
  // The privacy-policy page (a setting).
  std::string _privacyPolicyUrl;

  // The OK button: counts the agreement and opens the title.
  void ButtonPressed();
  void First();
  void GoToAppSettings();
  void ButtonPrivatcyPolicy();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void AskPermission();
  void InitGame();
  engine::Routine RequestPermission();

  int disclaimerCount = 0;
  bool _linkWarned = false;
};
