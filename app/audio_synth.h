#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio_backend.h"

namespace app {

// The little instruments the synthesiser knows.
enum class SynthVoice { Blip, Chime, Clink, Whoosh, Buzz, Pop, Thud, Sizzle, Tick, Music };

// One synthesised sound. Every sound id is given one of these by its name.
struct SynthCue {
  SynthVoice voice = SynthVoice::Blip;
  float pitch = 880.0f;  // Hz of the first note (music: the key's root)
  float seconds = 0.1f;  // length of one play (looping cues: one period)
  float gain = 0.5f;     // before item and category volume
  int notes = 1;         // chimes: notes in the arpeggio; buzz and clinks: hits
  float step = 4.0f;     // semitones between notes; negative falls
  bool loop = false;     // plays until stopped
};

// Picks the cue of a sound id by patterns in its name; an unknown id gets a plain blip.
SynthCue CueForSoundId(std::string_view id);

// The toolkit's sound output in the window: mixes synthesised cues into an SDL audio
// device. The toolkit calls on the main thread (its volume already holds the item's and
// the category's on/off and level); the mixing callback runs on SDL's audio thread and
// reads only the voice table, changed under the device lock. Nothing allocates after Open.
class AudioSynth : public platform::IAudioBackend {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kMaxVoices = 24;

  AudioSynth();
  ~AudioSynth() override;
  AudioSynth(const AudioSynth&) = delete;
  AudioSynth& operator=(const AudioSynth&) = delete;

  // Opens the default output device; false (with a log line) when there is none, and
  // the synthesiser then mixes for nobody but keeps accepting calls.
  bool Open();
  void Close();
  bool isOpen() const { return _device != 0; }

  void Play(int handle, const std::string& id, const std::string& category, float volume,
            bool loop) override;
  void Stop(int handle) override;
  void SetVolume(int handle, float volume) override;
  void StopAll();
  int activeVoices() const;

  // Mixes the next frames (mono) into out. The device callback uses it; on a closed
  // synthesiser tests and benchmarks call it directly to listen.
  void Render(float* out, int frames);

 private:
  struct Voice {
    bool active = false;
    int handle = 0;
    SynthCue cue;
    float volume = 1.0f;
    double t = 0.0;      // seconds since the voice started
    double phase = 0.0;  // oscillator phase for gliding pitches
    std::uint32_t noise = 1;
    float low = 0.0f;  // filter states
    float low2 = 0.0f;
  };

  class DeviceLock;

  float Sample(Voice& v);
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID _device = 0;
  std::array<Voice, kMaxVoices> _voices{};
  std::uint32_t _seed = 0x9e3779b9u;
  std::array<float, 1024> _scratch{};
};

}  // namespace app
