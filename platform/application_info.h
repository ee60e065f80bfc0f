#pragma once

#include <string_view>

namespace platform {

// What the application says about itself.
class ApplicationInfo {
 public:
  // The version of this build, as the build system names the project's version ("1.0.0").
  static std::string_view Version();
};

}  // namespace platform
