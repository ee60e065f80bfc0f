#pragma once

class MathHelper {
 public:
  MathHelper() = delete;

  // max when value is above max, otherwise min when below min, otherwise value (so when
  // min is above max, max wins for values above it).
  static int Clamp(int value, int min, int max) { return ClampAny(value, min, max); }
  static float Clamp(float value, float min, float max) { return ClampAny(value, min, max); }
  static double Clamp(double value, double min, double max) { return ClampAny(value, min, max); }

 private:
  template <class T>
  static T ClampAny(T value, T min, T max) {
    if (value > max) return max;
    if (value < min) return min;
    return value;
  }
};
