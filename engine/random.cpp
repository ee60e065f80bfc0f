/*
 * Draws random ints, floats, GUIDs and raw bits from one generator shared by the whole process.
 * The Range calls and Value first use up a queue of scripted numbers; GUIDs and NextBits bypass
 * it. The first seed is fixed, so without a call to Seed the same calls give the same results in
 * each run. Nothing here locks, so threads must not call in at the same time.
 */
#include "engine/random.h"

#include <cmath>
#include <deque>
#include <utility>

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64.
struct Generator {
  std::uint64_t s[4]{};

  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  void Seed(std::uint64_t seed) {
    // SplitMix advances its argument, here the local copy of the seed, so each word of the state
    // differs.
    for (auto& v : s) v = SplitMix(seed);
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  // Uniform in [0, n) without modulo bias.
  std::uint64_t Below(std::uint64_t n) {
    // A multiple of n; draws at or above it are thrown away so each remainder is equally likely.
    // With 4-bit draws and n = 6 the limit would be 12, and 0 to 11 hit each remainder twice. n
    // must not be 0.
    const std::uint64_t limit = (~std::uint64_t{0}) - ((~std::uint64_t{0}) % n);
    std::uint64_t v;
    do {
      v = Next();
    } while (v >= limit);
    return v % n;
  }
};

struct RandomState {
  Generator gen;
  std::deque<double> script;
  RandomState() { gen.Seed(0x5eedULL); }
};

RandomState& State() {
  static RandomState state;
  return state;
}

bool TakeScripted(double& out) {
  RandomState& s = State();
  if (s.script.empty()) return false;
  out = s.script.front();
  s.script.pop_front();
  return true;
}

// [0, 1], both ends reachable.
double UnitInclusive() {
  // The top 53 bits fit a double exactly, and dividing by the largest such value makes 1.0
  // reachable.
  return static_cast<double>(State().gen.Next() >> 11) / static_cast<double>((1ULL << 53) - 1);
}

}  // namespace

void Random::Seed(std::uint64_t seed) { State().gen.Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  double scripted;
  // Scripted numbers are truncated but not held to the range: 2.9 gives 2 even for Range(0, 2).
  // The generator does not advance.
  if (TakeScripted(scripted)) return static_cast<int>(scripted);
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits first, since the distance between two ints can overflow an int.
  const auto span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(State().gen.Below(span)));
}

int Random::RangeInclusive(int a, int b) {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<int>(scripted);
  if (b < a) std::swap(a, b);
  // The extra 1 makes b reachable and keeps the span above 0 when both ends are equal.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  return static_cast<int>(a + static_cast<std::int64_t>(State().gen.Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<float>(scripted);
  const double v =
      minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * UnitInclusive();
  return static_cast<float>(v);
}

float Random::Value() {
  double scripted;
  if (TakeScripted(scripted)) return static_cast<float>(scripted);
  return static_cast<float>(UnitInclusive());
}

std::string Random::NewGuid() {
  std::string out;
  out.reserve(36);
  WriteGuid(out);
  return out;
}

// Replaces what `out` held but keeps its capacity, so a reused string need not allocate again.
void Random::WriteGuid(std::string& out) {
  RandomState& s = State();
  std::uint64_t hi = s.gen.Next();
  std::uint64_t lo = s.gen.Next();
  hi = (hi & ~0xF000ULL) | 0x4000ULL;                  // version 4
  // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
  lo = (lo & ~(0xC000ULL << 48)) | (0x8000ULL << 48);  // variant 10xx
  static constexpr char kHex[] = "0123456789abcdef";
  out.clear();
  // Writes the lowest `nibbles` hex digits, highest first; bits above them are ignored, so callers
  // shift without masking.
  auto put = [&out](std::uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i) out.push_back(kHex[(v >> (i * 4)) & 0xF]);
  };
  put(hi >> 32, 8);
  out.push_back('-');
  put(hi >> 16, 4);
  out.push_back('-');
  put(hi, 4);
  out.push_back('-');
  put(lo >> 48, 4);
  out.push_back('-');
  put(lo, 12);
}

// Adds behind whatever is still queued; ClearScript first gives a fresh start.
void Random::Script(std::initializer_list<double> values) {
  for (double v : values) State().script.push_back(v);
}

void Random::ClearScript() { State().script.clear(); }

std::size_t Random::scriptedLeft() { return State().script.size(); }

std::uint64_t Random::NextBits() { return State().gen.Next(); }

}  // namespace engine
