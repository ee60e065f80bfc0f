#pragma once

// References that the scene assembly wires (templates, anchors, images a component drives).
// One left empty is a fault of the scene, not a state of play: it is logged, once per
// component and field however often it is met, and the caller goes on without it, so a
// missing wire shows in the log instead of looking like nothing happening.
//   if (!SceneWiring::Wired(_gauge, "FoodItemRequest", "_gauge")) return;
class SceneWiring {
 public:
  SceneWiring() = delete;

  // True when `ref` is set; otherwise the warning (the first time) and false.
  template <class R>
  static bool Wired(const R& ref, const char* component, const char* field) {
    if (ref) return true;
    Missing(component, field);
    return false;
  }

  // "<component>: <field> is not wired in the scene", the first time for this pair.
  static void Missing(const char* component, const char* field);

  // Forgets what was reported, so the next miss warns again (tests).
  static void ForgetReported();
};
