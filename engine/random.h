#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

// The one random source of the game (seedable, scriptable by tests). Main thread only.
class Random {
 public:
  static void Seed(std::uint64_t seed);

  // Integers: maxExclusive is excluded; when max <= min the result is min.
  static int Range(int minInclusive, int maxExclusive);
  static int RangeInclusive(int a, int b);
  // Reals: both ends included.
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // 0..1 inclusive

  // 36-character text, 8-4-4-4-12 lowercase hexadecimal digits (version 4 layout).
  static std::string NewGuid();
  // The same, written over `out` (which keeps its room from one call to the next).
  static void WriteGuid(std::string& out);

  // Tests: the next Range/RangeInclusive/Value calls return these values exactly, in order
  // (int calls take the value as the int result). NewGuid never reads the script.
  static void Script(std::initializer_list<double> values);
  static void ClearScript();
  static std::size_t scriptedLeft();

  // Raw 64 random bits from the generator (never scripted).
  static std::uint64_t NextBits();
};

}  // namespace engine
