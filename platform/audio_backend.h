#pragma once

#include <string>

namespace platform {

// What the audio toolkit asks of a sound output (the app installs an SDL
// synthesiser; headless there is none and the toolkit only records).
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // `handle` names one playing instance until its Stop.
  virtual void Play(int handle, const std::string& id, const std::string& category, float volume,
                    bool loop) = 0;
  virtual void Stop(int handle) = 0;
  virtual void SetVolume(int handle, float volume) = 0;
};

}  // namespace platform
