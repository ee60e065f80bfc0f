#include "platform/quit_plugin.h"

#include "engine/log.h"

namespace platform {

QuitPlugin& QuitPlugin::Instance() {
  static QuitPlugin plugin;
  return plugin;
}

void QuitPlugin::AN_Exit() {
  if (requested_) return;  // one press is one quit, however often it is asked
  requested_ = true;
  engine::Log::Info("Quit requested");
  if (handler_) {
    auto handler = handler_;  // it may replace itself
    handler();
  }
}

}  // namespace platform
