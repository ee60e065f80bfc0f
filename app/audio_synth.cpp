/*
 * Turns sound ids into short synthesised sounds and mixes them for SDL. Play() chooses a cue from
 * the id's text and puts it in a free place of a fixed voice table; SDL's audio thread comes in
 * through Callback(), which has Render() add up what Sample() yields for each active voice. Both
 * threads write to that table: callers hold DeviceLock while they touch it, and SDL holds the same
 * lock around the callback. With no device open the lock does nothing, and Render() can be called
 * directly.
 */
#include "app/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/log.h"

namespace app {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Seconds per output frame. Sample() moves a voice's clock by this much per call, so pitch and
// length are right only while the device runs at kSampleRate.
constexpr double kDt = 1.0 / AudioSynth::kSampleRate;
constexpr float kChimeGap = 0.085f;  // seconds between arpeggio notes
constexpr float kClinkGap = 0.07f;   // seconds between coin hits

// These defaults differ from SynthCue's own: a rule that leaves out step gets 0, not 4 semitones,
// so a blip holds its pitch and a chime climbs.
SynthCue Cue(SynthVoice voice, float pitch, float seconds, float gain, int notes = 1,
             float step = 0.0f, bool loop = false) {
  SynthCue c;
  c.voice = voice;
  c.pitch = pitch;
  c.seconds = seconds;
  c.gain = gain;
  c.notes = notes;
  c.step = step;
  c.loop = loop;
  return c;
}

struct CueRule {
  const char* pattern;  // found anywhere in the id; the first matching rule wins
  SynthCue cue;
};

// Specific names come before the general words they contain ("CoinLoop" before "Coin").
const CueRule kRules[] = {
    {"ResultStar1", Cue(SynthVoice::Chime, 784.0f, 0.7f, 0.45f)},
    {"ResultStar2", Cue(SynthVoice::Chime, 988.0f, 0.7f, 0.45f)},
    {"ResultStar3", Cue(SynthVoice::Chime, 1175.0f, 0.9f, 0.45f, 2)},
    {"StarAchieve", Cue(SynthVoice::Chime, 1046.0f, 0.6f, 0.4f, 3)},
    {"CoinLoop", Cue(SynthVoice::Clink, 2200.0f, 0.11f, 0.25f, 1, 0.0f, true)},
    {"CoinMove", Cue(SynthVoice::Whoosh, 2600.0f, 0.22f, 0.35f)},
    {"CoinTap", Cue(SynthVoice::Clink, 2800.0f, 0.3f, 0.4f)},
    {"CoinChink", Cue(SynthVoice::Clink, 3100.0f, 0.3f, 0.35f)},
    {"Coin", Cue(SynthVoice::Clink, 2400.0f, 0.35f, 0.4f, 2)},
    {"TimerLoop", Cue(SynthVoice::Tick, 1500.0f, 0.5f, 0.3f, 1, 0.0f, true)},
    {"CookingLoop", Cue(SynthVoice::Sizzle, 5000.0f, 1.0f, 0.18f, 1, 0.0f, true)},
    {"TimerEnd", Cue(SynthVoice::Chime, 1318.0f, 0.5f, 0.4f, 3, 0.0f)},
    {"CookFinish", Cue(SynthVoice::Chime, 784.0f, 0.5f, 0.4f, 3)},
    {"Wrong", Cue(SynthVoice::Buzz, 150.0f, 0.32f, 0.35f, 2, -1.0f)},
    {"GameOver", Cue(SynthVoice::Buzz, 196.0f, 1.0f, 0.35f, 3, -3.0f)},
    {"Failure", Cue(SynthVoice::Buzz, 220.0f, 0.6f, 0.35f, 2, -3.0f)},
    {"RecycleBin", Cue(SynthVoice::Thud, 90.0f, 0.3f, 0.6f)},
    {"CrowdAw", Cue(SynthVoice::Blip, 440.0f, 0.5f, 0.25f, 1, -7.0f)},
    {"CrowdYay", Cue(SynthVoice::Chime, 659.0f, 0.5f, 0.35f, 4)},
    {"Success", Cue(SynthVoice::Chime, 523.0f, 0.7f, 0.4f, 5)},
    {"Reward", Cue(SynthVoice::Chime, 587.0f, 0.6f, 0.4f, 4)},
    {"Correct", Cue(SynthVoice::Chime, 880.0f, 0.45f, 0.35f, 2)},
    {"Complete", Cue(SynthVoice::Chime, 1046.0f, 0.5f, 0.35f, 2)},
    {"EventPoint", Cue(SynthVoice::Chime, 1318.0f, 0.4f, 0.3f, 2)},
    {"StoreClose", Cue(SynthVoice::Chime, 659.0f, 0.6f, 0.35f, 3, -1.0f)},
    {"Glass", Cue(SynthVoice::Clink, 1700.0f, 0.25f, 0.3f)},
    {"Grab", Cue(SynthVoice::Pop, 380.0f, 0.09f, 0.5f, 1, 5.0f)},
    {"DropFoodOrganic", Cue(SynthVoice::Thud, 110.0f, 0.22f, 0.5f)},
    {"Drop", Cue(SynthVoice::Thud, 150.0f, 0.18f, 0.55f)},
    {"Return", Cue(SynthVoice::Pop, 330.0f, 0.1f, 0.45f, 1, -5.0f)},
    {"Pour", Cue(SynthVoice::Whoosh, 1400.0f, 0.45f, 0.35f)},
    {"TinFoil", Cue(SynthVoice::Whoosh, 7000.0f, 0.18f, 0.3f)},
    {"FadeIn", Cue(SynthVoice::Whoosh, 1800.0f, 0.4f, 0.3f)},
    {"Pop", Cue(SynthVoice::Pop, 620.0f, 0.1f, 0.45f, 1, 7.0f)},
    {"ButtonBack", Cue(SynthVoice::Blip, 620.0f, 0.07f, 0.3f, 1, -5.0f)},
    {"Button", Cue(SynthVoice::Blip, 880.0f, 0.07f, 0.3f, 1, 7.0f)},
};

// substr() stops at the end of s, so an id shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Chime arpeggios climb a major chord; a negative step walks down a minor one.
constexpr int kArpUp[] = {0, 4, 7, 12, 16, 19, 24};
// Semitones from the root. Both tables hold seven entries, and the chime clamps its note count to
// 7 to stay inside them.
constexpr int kArpDown[] = {0, -5, -8, -12, -17, -20, -24};

// Twelve semitones double the frequency: a root of 440 Hz with -12 gives 220 Hz.
double Semis(double root, double semitones) { return root * std::pow(2.0, semitones / 12.0); }

// Xorshift generator that updates the state in place. A state of 0 would stay 0 for good, so a
// voice has to start from a non-zero one.
std::uint32_t NextNoise(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Keeps the top 24 bits, which a float holds exactly, and scales them to the range from -1 up to
// just below 1.
float Noise(std::uint32_t& s) {
  return static_cast<float>(NextNoise(s) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Linear rise from 0 to 1, so that a sound starts from silence instead of with a click. With
// seconds = 0.004, t = 0.002 gives 0.5.
float Attack(double t, double seconds) {
  return t >= seconds ? 1.0f : static_cast<float>(t / seconds);
}

// One-pole low-pass coefficient for a cutoff in Hz.
float LowPass(double hz) { return static_cast<float>(1.0 - std::exp(-kTwoPi * hz * kDt)); }

}  // namespace

SynthCue CueForSoundId(std::string_view id) {
  // The prefix is tested before the table, so a music id that happens to contain a word such as
  // "Coin" still gets the music voice. For music, seconds is the length of one beat.
  if (StartsWith(id, "msk") || StartsWith(id, "msx")) {
    // Quicker in play, calmer in the menus, slowest for the story.
    if (id.find("Ingame") != std::string_view::npos)
      return Cue(SynthVoice::Music, 196.0f, 0.28f, 0.16f, 1, 0.0f, true);
    // An id holding both "Ingame" and "Story" never gets here; the in-play tempo wins.
    if (id.find("Story") != std::string_view::npos)
      return Cue(SynthVoice::Music, 146.8f, 0.5f, 0.16f, 1, 0.0f, true);
    return Cue(SynthVoice::Music, 174.6f, 0.38f, 0.16f, 1, 0.0f, true);
  }
  // Order decides: "sfxButtonBack" contains both "ButtonBack" and "Button", and the earlier rule
  // gives it the falling 620 Hz blip.
  for (const CueRule& rule : kRules) {
    if (id.find(rule.pattern) != std::string_view::npos) return rule.cue;
  }
  SynthCue fallback = Cue(SynthVoice::Blip, 740.0f, 0.08f, 0.3f, 1, 3.0f);
  fallback.loop = id.find("Loop") != std::string_view::npos;
  return fallback;
}

// Holds the device lock for a scope, so the audio thread never sees half a change.
class AudioSynth::DeviceLock {
 public:
  // Id 0 stands for a closed device: no audio thread is running then, so there is nothing to hold
  // off.
  explicit DeviceLock(SDL_AudioDeviceID d) : _d(d) {
    if (_d != 0) SDL_LockAudioDevice(_d);
  }
  ~DeviceLock() {
    if (_d != 0) SDL_UnlockAudioDevice(_d);
  }
  // A copy would unlock the device a second time.
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID _d;
};

AudioSynth::AudioSynth() = default;

// The device has to be closed before the voice table goes away, because the callback reads it
// through this.
AudioSynth::~AudioSynth() { Close(); }

// Calling it again while a device is open changes nothing. After a failure _device is still 0, so
// a later call tries afresh.
bool AudioSynth::Open() {
  if (_device != 0) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::Warning(std::string("audio: no audio driver, playing silently: ") +
                         SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // 512 frames at 48000 Hz are about 11 ms per callback, which bounds how soon a new sound can be
  // heard.
  want.samples = 512;
  want.callback = &AudioSynth::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The last argument allows no changes to the format, so SDL converts if the hardware differs.
  // Callback() relies on this when it writes two floats per frame.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    engine::Log::Warning(std::string("audio: no output device, playing silently: ") +
                         SDL_GetError());
    return false;
  }
  // SDL opens a device paused; the callback starts only after this call.
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

// SDL ends the callback before the close returns. The voice table is not cleared, so voices still
// active carry on from where they stopped if the device is opened again.
void AudioSynth::Close() {
  if (_device == 0) return;
  SDL_CloseAudioDevice(_device);
  _device = 0;
}

// The handle is not checked for reuse: two plays under one handle take two places, and Stop() and
// SetVolume() then act on both.
void AudioSynth::Play(int handle, const std::string& id, const std::string& category, float volume,
                      bool loop) {
  SynthCue cue = CueForSoundId(id);
  // An item in the music category whose id does not look like music gets the menu tune instead of
  // a short effect.
  if (category == "MUSIC" && cue.voice != SynthVoice::Music) {
    cue = Cue(SynthVoice::Music, 174.6f, 0.38f, 0.16f, 1, 0.0f, true);
  }
  // The caller's flag replaces the cue's own; music loops whatever the caller asks.
  cue.loop = loop || cue.voice == SynthVoice::Music;
  // Taken only after the text searches, so the audio thread is held up no longer than the table
  // work needs.
  DeviceLock lock(_device);
  Voice* slot = nullptr;
  for (Voice& v : _voices) {
    if (!v.active) {
      slot = &v;
      break;
    }
  }
  if (slot == nullptr) {
    // Full: the oldest short effect gives way.
    for (Voice& v : _voices) {
      // Loops are passed over, since whoever started one expects it to run until stopped. Among
      // the rest, the largest t has played longest.
      if (v.cue.loop) continue;
      if (slot == nullptr || v.t > slot->t) slot = &v;
    }
  }
  // With all 24 places held by loops, the new sound is dropped.
  if (slot == nullptr) return;
  slot->handle = handle;
  slot->cue = cue;
  slot->volume = std::clamp(volume, 0.0f, 1.0f);
  slot->t = 0.0;
  slot->phase = 0.0;
  // Moves the seed on so that repeated plays do not share one noise sequence; the unsigned product
  // wraps by definition. Setting the lowest bit on the next line keeps the voice's noise state
  // from being 0.
  _seed = _seed * 1664525u + 1013904223u;
  slot->noise = _seed | 1u;
  slot->low = 0.0f;
  slot->low2 = 0.0f;
  slot->active = true;
}

// Cuts the sound at once, without a fade. A handle that has already finished matches nothing.
void AudioSynth::Stop(int handle) {
  DeviceLock lock(_device);
  for (Voice& v : _voices) {
    if (v.active && v.handle == handle) v.active = false;
  }
}

void AudioSynth::SetVolume(int handle, float volume) {
  DeviceLock lock(_device);
  for (Voice& v : _voices) {
    if (v.active && v.handle == handle) v.volume = std::clamp(volume, 0.0f, 1.0f);
  }
}

void AudioSynth::StopAll() {
  DeviceLock lock(_device);
  for (Voice& v : _voices) v.active = false;
}

// Needs the lock although it only reads: the audio thread clears active when a sound runs out.
int AudioSynth::activeVoices() const {
  DeviceLock lock(_device);
  return static_cast<int>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

// Returns the voice's sample at its present time and moves its clock on one frame; gain and volume
// are left to Render(). Where the pitch changes during a sound, phase is summed in cycles, because
// computing sin(f * t) with a changing f would make the wave jump. The cue's seconds must be above
// 0, as nearly every voice divides by it.
float AudioSynth::Sample(Voice& v) {
  const SynthCue& c = v.cue;
  const double t = v.t;
  float s = 0.0f;
  bool done = false;
  switch (c.voice) {
    case SynthVoice::Blip: {
      // Glides by step semitones over the whole length: the "Button" cue goes from 880 Hz up 7
      // semitones to about 1318 Hz.
      const double f = Semis(c.pitch, c.step * std::min(1.0, t / c.seconds));
      v.phase += f * kDt;
      const double x = kTwoPi * v.phase;
      // Squared below, the fade reaches 0 just as the blip ends, so the cut is not heard.
      const double fade = std::max(0.0, 1.0 - t / c.seconds);
      s = static_cast<float>((std::sin(x) + 0.25 * std::sin(3.0 * x)) * fade * fade) *
          Attack(t, 0.004);
      done = t >= c.seconds;
      break;
    }
    case SynthVoice::Chime: {
      const int notes = std::clamp(c.notes, 1, 7);
      for (int i = 0; i < notes; ++i) {
        // Each note has its own clock, started kChimeGap after the one before; a negative value
        // means this note and the later ones have yet to start.
        const double local = t - i * kChimeGap;
        if (local < 0.0) break;
        const int semis = c.step < 0.0f ? kArpDown[i] : kArpUp[i];
        const double f = Semis(c.pitch, semis);
        // The second partial, at 2.76 times the pitch, is no whole multiple and dies away fast,
        // which gives the metallic strike of a bell.
        const double body = std::sin(kTwoPi * f * local) +
                            0.3 * std::sin(kTwoPi * 2.76 * f * local) * std::exp(-local * 14.0);
        s += static_cast<float>(body * std::exp(-local * 4.5 / c.seconds)) * Attack(local, 0.003);
      }
      s *= 0.7f;
      // Counts from the start of the last note and leaves room for its tail: three notes of 0.5 s
      // end at 0.17 + 0.8 = 0.97 s.
      done = t >= (notes - 1) * kChimeGap + c.seconds * 1.6;
      break;
    }
    case SynthVoice::Clink: {
      double local = t;
      double pitch = c.pitch;
      int hits = std::clamp(c.notes, 1, 4);
      if (c.loop) {
        // Coins pouring: a hit per period, each at a slightly different pitch.
        const double k = std::floor(t / c.seconds);
        // Time within the current period: at t = 0.25 with periods of 0.11 s, k is 2 and local is
        // 0.03.
        local = t - k * c.seconds;
        std::uint32_t h = static_cast<std::uint32_t>(k) * 2654435761u + 12345u;
        // The pitch factor, from 0.85 to just under 1.15, is worked out from the period's number,
        // so it stays the same for every sample of one hit without being stored.
        pitch *= 0.85 + 0.3 * static_cast<double>(NextNoise(h) % 1000u) / 1000.0;
        hits = 1;
      }
      for (int i = 0; i < hits; ++i) {
        const double lt = local - i * kClinkGap;
        if (lt < 0.0) break;
        const double f = pitch * (1.0 + 0.12 * i);
        const double ring = std::sin(kTwoPi * f * lt) + 0.6 * std::sin(kTwoPi * 1.51 * f * lt) +
                            0.35 * std::sin(kTwoPi * 2.17 * f * lt);
        s += static_cast<float>(ring * std::exp(-lt * 28.0)) * Attack(lt, 0.001);
      }
      s *= 0.5f;
      done = !c.loop && t >= (hits - 1) * kClinkGap + c.seconds;
      break;
    }
    case SynthVoice::Whoosh: {
      // Half a sine, 0 to 1 and back. It drives both loudness and filter cutoff, so the noise
      // brightens as it swells.
      const double shape = std::sin(3.141592653589793 * std::min(1.0, t / c.seconds));
      const float a = LowPass(c.pitch * (0.25 + 0.75 * shape));
      v.low += a * (Noise(v.noise) - v.low);
      v.low2 += a * (v.low - v.low2);
      s = v.low2 * 2.2f * static_cast<float>(shape);
      done = t >= c.seconds;
      break;
    }
    case SynthVoice::Buzz: {
      const int pulses = std::clamp(c.notes, 1, 6);
      const double len = c.seconds / pulses;
      // The limit keeps rounding at the very end from yielding one pulse too many. "GameOver" has
      // three pulses in 1 s, stepping down 3 semitones each: 196, about 165 and about 139 Hz.
      const int k = std::min(pulses - 1, static_cast<int>(t / len));
      const double local = t - k * len;
      const double f = Semis(c.pitch, c.step * k);
      v.phase += f * kDt;
      const float saw = static_cast<float>(2.0 * (v.phase - std::floor(v.phase)) - 1.0);
      v.low += LowPass(1600.0) * (saw - v.low);
      // Each pulse sounds for 78% of its length and ramps down over the last 20 ms, leaving a gap
      // without a click.
      const double on = len * 0.78;
      const float gate =
          local < on ? Attack(local, 0.006) * static_cast<float>(std::min(1.0, (on - local) / 0.02))
                     : 0.0f;
      s = v.low * gate;
      done = t >= c.seconds;
      break;
    }
    case SynthVoice::Pop: {
      const double f = Semis(c.pitch, c.step * std::min(1.0, t / c.seconds));
      v.phase += f * kDt;
      s = static_cast<float>(std::sin(kTwoPi * v.phase) * std::exp(-t * 3.0 / c.seconds)) *
          Attack(t, 0.002);
      // The glide is over at c.seconds, but the tail rings as long again, down to about 0.25% of
      // its level.
      done = t >= c.seconds * 2.0;
      break;
    }
    case SynthVoice::Thud: {
      // Starts at 2.2 times the pitch and drops quickly, like a struck drum: a 90 Hz thud begins
      // at 198 Hz.
      const double f = c.pitch * (1.0 + 1.2 * std::exp(-t * 35.0));
      v.phase += f * kDt;
      v.low += LowPass(900.0) * (Noise(v.noise) - v.low);
      s = static_cast<float>(std::sin(kTwoPi * v.phase) * std::exp(-t * 4.0 / c.seconds) +
                             0.8 * v.low * std::exp(-t * 50.0)) *
          Attack(t, 0.002);
      done = t >= c.seconds * 1.5;
      break;
    }
    case SynthVoice::Sizzle: {
      const float n = Noise(v.noise);
      v.low += LowPass(c.pitch) * (n - v.low);
      // Noise minus its low-passed copy leaves the part above the cutoff.
      const float hiss = n - v.low;
      // Sparse crackles over a wavering hiss.
      const float crackle = (NextNoise(v.noise) & 1023u) < 3u ? Noise(v.noise) * 3.0f : 0.0f;
      // Softens the crackles, which come on 3 of 1024 samples on average, some 140 a second.
      v.low2 += 0.3f * (crackle - v.low2);
      s = (hiss * static_cast<float>(0.55 + 0.25 * std::sin(kTwoPi * 2.3 * t)) + v.low2) *
          Attack(t, 0.05);
      break;
    }
    case SynthVoice::Tick: {
      const double k = std::floor(t / c.seconds);
      const double local = t - k * c.seconds;
      // Even periods tick at the full pitch, odd ones at three quarters: 1500 Hz, then 1125 Hz.
      const double f = (static_cast<long long>(k) % 2 == 0) ? c.pitch : c.pitch * 0.75;
      s = static_cast<float>(std::sin(kTwoPi * f * local) * std::exp(-local * 90.0)) *
          Attack(local, 0.001);
      break;
    }
    case SynthVoice::Music: {
      // I-vi-IV-V over four bars of four beats: a soft bass and a plucked arpeggio.
      static constexpr int kRoots[] = {0, 9, 5, 7};
      static constexpr int kThirds[] = {4, 3, 4, 4};
      static constexpr int kPattern[] = {0, 2, 1, 3, 0, 3, 2, 1};
      const double beat = c.seconds;
      // Beats since the tune began. For b = 13 the bar is 13 / 4 = 3 with root 7, and the
      // pattern's entry 13 % 8 = 5 picks tone 12, so the pluck lies 19 semitones above the key,
      // plus an octave.
      const long long b = static_cast<long long>(std::floor(t / beat));
      const double local = t - static_cast<double>(b) * beat;
      const int bar = static_cast<int>((b / 4) % 4);
      const int root = kRoots[bar];
      const int tones[4] = {0, kThirds[bar], 7, 12};
      const int tone = tones[kPattern[b % 8]];
      const double pluckF = Semis(c.pitch * 2.0, root + tone);
      const double pluckPhase = pluckF * local;
      // Triangle wave between -1 and 1: phase 0 gives -1 and phase 0.5 gives 1.
      const double tri = 4.0 * std::abs(pluckPhase - std::floor(pluckPhase + 0.5)) - 1.0;
      double out = tri * std::exp(-local * 5.0) * Attack(local, 0.01) * 0.55;
      if (b % 2 == 0) {
        const double bassLocal = t - static_cast<double>(b) * beat;
        const double bassF = Semis(c.pitch * 0.5, root);
        out += std::sin(kTwoPi * bassF * bassLocal) * std::exp(-bassLocal * 2.0) *
               Attack(bassLocal, 0.02) * 0.8;
      }
      // A quiet high answer on the off-beat of every second bar.
      if ((b / 4) % 2 == 1 && local > beat * 0.5) {
        const double hl = local - beat * 0.5;
        out += std::sin(kTwoPi * Semis(c.pitch * 4.0, root + tones[(b + 1) % 3]) * hl) *
               std::exp(-hl * 7.0) * Attack(hl, 0.005) * 0.18;
      }
      // Fades in the tune as a whole; t runs on across beats, so this happens once per play.
      s = static_cast<float>(out) * Attack(t, 0.3);
      break;
    }
  }
  if (!c.loop && (c.voice == SynthVoice::Sizzle || c.voice == SynthVoice::Tick)) {
    done = t >= c.seconds;  // played once, it lasts one period
  }
  if (done) {
    if (!c.loop) {
      v.active = false;
      return 0.0f;
    }
    // Noise and filter states run on; only the clock and the oscillator start again.
    v.t = 0.0;  // a looping one-shot starts over
    v.phase = 0.0;
  }
  v.t += kDt;
  // Looping effects begin their clock again after an hour. Music is left out, since a reset would
  // jump to the first bar and repeat the fade-in.
  if (c.loop && c.voice != SynthVoice::Music && v.t > 3600.0) v.t = 0.0;
  return s;
}

// Overwrites out, which must hold frames floats. Takes no lock itself: it has to run inside the
// callback or with the device closed.
void AudioSynth::Render(float* out, int frames) {
  for (int i = 0; i < frames; ++i) out[i] = 0.0f;
  for (Voice& v : _voices) {
    if (!v.active) continue;
    // Read once per block, so a volume change is heard from the next block on.
    const float gain = v.cue.gain * v.volume;
    // Sample() can end the voice partway through, and the rest of the block then stays as it is.
    for (int i = 0; i < frames && v.active; ++i) {
      const float s = Sample(v);
      out[i] += s * gain;
    }
  }
  // Many voices can add up to well beyond 1; tanh bends the sum back into range instead of
  // clipping it hard. A sum of 2 becomes about 0.96.
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

void AudioSynth::Callback(void* self, Uint8* stream, int len) {
  auto* synth = static_cast<AudioSynth*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  // len is in bytes, 8 per stereo frame: 4096 bytes are 512 frames.
  int frames = len / static_cast<int>(2 * sizeof(float));
  while (frames > 0) {
    // A request larger than the scratch buffer is mixed in pieces; the voices keep their clocks,
    // so the pieces join without a seam.
    const int n = std::min(frames, static_cast<int>(synth->_scratch.size()));
    synth->Render(synth->_scratch.data(), n);
    for (int i = 0; i < n; ++i) {
      out[2 * i] = synth->_scratch[static_cast<std::size_t>(i)];
      out[2 * i + 1] = synth->_scratch[static_cast<std::size_t>(i)];
    }
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace app
