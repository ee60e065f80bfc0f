/*
 * Gives the build's version, or 0.0.0 if the build defines none.
 */
#include "platform/application_info.h"

#ifndef PULZEN_VERSION
#define PULZEN_VERSION "0.0.0"
#endif

namespace platform {

std::string_view ApplicationInfo::Version() { return PULZEN_VERSION; }

}  // namespace platform
