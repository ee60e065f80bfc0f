/*
 * Turns the command line into a RunOptions in one pass over argv. An argument is split into flag
 * and value, at an equals sign or by taking the next argument, and then matched against a chain of
 * flags that checks and stores it. The first bad argument stops the pass with a message, and the
 * caller's options change only when all were accepted.
 */
#include "app/run_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/local_clock.h"

namespace app {

namespace {

// At the runner's 64 headless frames a second this bounds a run at 64 million frames.
constexpr double kMaxSeconds = 1.0e6;

}  // namespace

bool RunOptions::Parse(int argc, const char* const* argv, RunOptions& out, std::string& error) {
  // Starts from the defaults; when a flag with a value is repeated, the last one counts.
  RunOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    std::string_view value;
    bool inlineValue = false;
    // Splits at the first equals sign, so --data-dir=a=b gives the flag --data-dir and the value
    // a=b. An argument without the two dashes is left whole.
    if (const auto eq = flag.find('='); flag.substr(0, 2) == "--" && eq != std::string_view::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    // A new flag with a value must be named here as well as in the chain below, or the argument
    // after it is read as a flag.
    const bool wantsValue = flag == "--seconds" || flag == "--seed" || flag == "--screenshot" ||
                            flag == "--data-dir" || flag == "--settings-dir" ||
                            flag == "--cloud-dir" || flag == "--autoplay-errors" || flag == "--now";
    if (wantsValue && !inlineValue) {
      if (i + 1 >= argc) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      // The next argument is taken as it stands, even when it begins with dashes, and the loop
      // then skips it.
      value = argv[++i];
    } else if (!wantsValue && inlineValue) {
      error = std::string(flag) + " takes no value";
      return false;
    }
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--autoplay-idle") {
      o.autoplay = true;
      o.autoplayIdle = true;
    } else if (flag == "--autoplay-errors") {
      double r = 0.0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), r);
      // from_chars stops without an error at the first character it can't use, so 0.5x is refused
      // by the end check. It also reads nan, which would pass both range comparisons; isfinite
      // refuses it.
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(r) || r < 0.0 ||
          r > 1.0) {
        error = "--autoplay-errors wants a share of wrong moves from 0 to 1, not \"" +
                std::string(value) + "\"";
        return false;
      }
      // Giving a share, even 0, also turns the scripted player on.
      o.autoplay = true;
      o.autoplayErrors = r;
    } else if (flag == "--events") {
      o.events = true;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--tutorial") {
      o.tutorial = true;
    } else if (flag == "--now") {
      std::string why;
      // Only checks the text, so a bad time is reported before anything starts; Runner::Start
      // parses it again to set the clock.
      if (!platform::LocalClock::Parse(value, &why)) {
        error = "--now: " + why;
        return false;
      }
      o.now = std::string(value);
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--seconds") {
      double s = 0.0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
      if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(s) || s < 0.0 ||
          s > kMaxSeconds) {
        error = "--seconds wants a number of game seconds from 0 to 1000000, not \"" +
                std::string(value) + "\"";
        return false;
      }
      o.seconds = s;
    } else if (flag == "--seed") {
      std::uint64_t s = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
      // The unsigned parse takes no minus sign, so -1 is refused, and a number above the named
      // maximum fails as out of range.
      if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
        error = "--seed wants a whole number from 0 to 18446744073709551615, not \"" +
                std::string(value) + "\"";
        return false;
      }
      o.seed = s;
      // Tells a given seed of 1 from the default 1: a window session without the flag takes its
      // seed from the clock.
      o.seedGiven = true;
    } else if (flag == "--screenshot" || flag == "--data-dir" || flag == "--settings-dir" ||
               flag == "--cloud-dir") {
      // Reached by --data-dir= with nothing after it. The runner reads an empty string as not
      // given, so an empty value is refused here rather than silently ignored.
      if (value.empty()) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      (flag == "--screenshot"  ? o.screenshot
       : flag == "--data-dir"  ? o.dataDir
       : flag == "--cloud-dir" ? o.cloudDir
                               : o.settingsDir) = std::string(value);
    } else {
      error = "unknown flag \"" + std::string(argv[i]) + "\"";
      return false;
    }
  }
  out = o;
  return true;
}

// The defaults named in this text repeat RunOptions' initializers (10 seconds, seed 1, error share
// 0); a change there needs one here.
std::string RunOptions::Usage() {
  return "usage: pulzen-stall [--headless] [--seconds N] [--seed S] [--autoplay] [--events]\n"
         "                    [--autoplay-errors R] [--autoplay-idle]\n"
         "                    [--screenshot FILE.png] [--data-dir DIR] [--settings-dir DIR]\n"
         "                    [--cloud-dir DIR] [--verbose] [--now YYYY-MM-DDTHH:MM]\n"
         "                    [--tutorial] [--help]\n"
         "  (no flags)          play in a 1280x720 window (mouse is touch, Escape is back)\n"
         "  --headless          run without a window for N game seconds, then print a summary\n"
         "  --seconds N         game seconds of a headless run (default 10)\n"
         "  --seed S            seed of the game's random source (headless default 1)\n"
         "  --autoplay          let a scripted player play: through the screens, stage after\n"
         "                      stage (headless without it, the game waits on the title)\n"
         "  --autoplay-errors R the player's share of wrong kitchen moves, 0 to 1 (default 0);\n"
         "                      at 1 it never serves right\n"
         "  --autoplay-idle     the player walks the screens and starts each stage, then\n"
         "                      leaves the kitchen alone\n"
         "  --events            print the game's events as they happen\n"
         "  --screenshot F.png  headless: save the last frame as a PNG\n"
         "  --data-dir DIR      the player's data folder (default $XDG_DATA_HOME/pulzen-stall)\n"
         "  --settings-dir DIR  a settings file in DIR (ads.json, games_service.json,\n"
         "                      links.json) replaces the shipped one of the same name\n"
         "  --cloud-dir DIR     the games service's cloud folder, which two data folders may\n"
         "                      share like two devices (default: DIR/cloud of --data-dir)\n"
         "  --verbose           print every log line (by default only warnings and errors)\n"
         "  --now T             the device's clock starts at T (YYYY-MM-DDTHH:MM), then runs\n"
         "                      with game time\n"
         "  --tutorial          the tutorial's hand walks its steps from the first stage\n";
}

}  // namespace app
