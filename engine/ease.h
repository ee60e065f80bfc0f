#pragma once

namespace engine {

// Easing curves; OutQuad is the default of every tween. Linear and OutQuad come first: a
// tween step works those two out itself and tells them from the rest with one comparison.
enum class Ease {
  Linear,
  OutQuad,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 (Back and Elastic overshoot between).
float Evaluate(Ease ease, float t);

}  // namespace engine
