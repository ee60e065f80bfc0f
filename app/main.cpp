/*
 * Parses the options, finds the content folder and runs the game. Exits with 2 for bad arguments,
 * 1 when no content is found, 0 after help, and otherwise with Run's own code.
 */
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/content_folder.h"
#include "app/run_options.h"
#include "app/runner.h"
#include "platform/data_folder.h"

int main(int argc, char** argv) {
  app::RunOptions options;
  std::string error;
  if (!app::RunOptions::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "pulzen-stall: %s\n%s", error.c_str(), app::RunOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(app::RunOptions::Usage().c_str(), stdout);
    return 0;
  }
  const std::filesystem::path self = app::ContentFolder::Executable(argc > 0 ? argv[0] : nullptr);
  const std::optional<std::filesystem::path> content = app::ContentFolder::Find(self);
  if (!content) {
    std::fprintf(stderr, "pulzen-stall: %s\n", app::ContentFolder::NotFound(self).c_str());
    return 1;
  }
  platform::DataFolder::SetContent(*content);
  int code = 0;
  {
    // The inner block destroys the Runner before SDL_Quit, so its destructor still has SDL up.
    app::Runner runner(options);
    code = runner.Run();
  }
  SDL_Quit();
  return code;
}
