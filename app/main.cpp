#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/run_options.h"
#include "app/runner.h"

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
  int code = 0;
  {
    app::Runner runner(options);
    code = runner.Run();
  }
  SDL_Quit();
  return code;
}
