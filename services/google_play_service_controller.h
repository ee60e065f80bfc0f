#pragma once

#include "engine/component.h"
#include "engine/single_instance.h"

// The games-service controller. So far only what play calls: the registered instance and
// the served-dish achievement check; sign-in and the achievement list follow.
class GooglePlayServiceController : public engine::Component {
 public:
  static inline engine::SingleInstance<GooglePlayServiceController> Instance;

  // Reports every served-dish achievement whose threshold has been passed.
  void CheckAchievement();

 protected:
  void Awake() override;
};
