#pragma once

#include <functional>

namespace platform {

// Stand-in for the Android quit plug-in: AN_Exit() asks the application to end. The
// request is a flag the main loop polls (it ends the run after the frame), plus an
// optional handler run once, at the first request. Main thread only.
class QuitPlugin {
 public:
  static QuitPlugin& Instance();

  void AN_Exit();
  bool quitRequested() const { return requested_; }
  // Replaces any earlier handler; an empty one removes it.
  void SetQuitHandler(std::function<void()> handler) { handler_ = std::move(handler); }
  // Forgets a request (a new run or a test).
  void Reset() { requested_ = false; }

 private:
  bool requested_ = false;
  std::function<void()> handler_;
};

}  // namespace platform
