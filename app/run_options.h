#pragma once

#include <cstdint>
#include <string>

namespace app {

// The command line of pulzen-stall.
struct RunOptions {
  bool headless = false;
  double seconds = 10.0;  // game seconds of a headless run
  std::uint64_t seed = 1;
  bool seedGiven = false;
  bool autoplay = false;      // a scripted player takes the turns
  double autoplayErrors = 0;  // share of its kitchen moves that are wrong on purpose, 0 to 1
  bool autoplayIdle = false;  // it walks the screens and starts stages, never cooks
  bool events = false;        // print the game's events as they happen
  std::string screenshot;     // PNG of the last frame
  std::string dataDir;        // the player's data folder
  std::string settingsDir;    // settings files here replace the shipped ones of the same name
  bool verbose = false;       // every log line on stderr, not only warnings and errors
  std::string cloudDir;  // the games service's cloud folder (default: "cloud" in the data folder)
  std::string now;          // the local clock's start, YYYY-MM-DDTHH:MM (then game time)
  bool tutorial = false;    // the tutorial's hand shows its steps in the first stage
  bool help = false;

  // Reads argv; false with a message for an unknown flag or a bad value.
  static bool Parse(int argc, const char* const* argv, RunOptions& out, std::string& error);
  static std::string Usage();
};

}  // namespace app
