/*
 * Gathers the device's model, system and host name from Linux, and an identifier kept in the data
 * folder. The first Current() without an override reads all of it and keeps it for the rest of the
 * run, so a data folder chosen later no longer changes the identifier. An override is answered
 * instead for as long as it is set.
 */
#include "platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <random>
#include <system_error>

#include "engine/log.h"
#include "engine/text_file.h"
#include "platform/data_folder.h"

namespace platform {
namespace {

// Empty when the file can't be read, which callers take as no value. Spaces and '\r' at the end of
// the line are dropped.
std::string FirstLine(const std::filesystem::path& file) {
  std::string why;
  std::optional<std::string> text = engine::TextFile::TryRead(file.string(), 4096, why);
  if (!text) return {};
  std::string line = text->substr(0, text->find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Accepts just the form InstallationId writes; a line cut short or with capital digits leads to a
// new id.
bool IsHexId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A random id made once per installation (not a hardware id), kept in the data folder.
std::string InstallationId() {
  auto folder = DataFolder::Current();
  auto file = folder / "device-id";
  if (!folder.empty()) {
    std::string existing = FirstLine(file);
    if (IsHexId(existing)) return existing;
  }
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Each draw gives one digit from its low four bits, so 32 digits carry 128 bits.
  for (int i = 0; i < 32; ++i) id += kHex[rd() & 0x0f];
  if (!folder.empty() && DataFolder::EnsureWritable(folder)) {
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    if (!out) engine::Log::Warning("Can't keep the device id in " + file.string());
  }
  // Returned even when it couldn't be kept; the next run then makes another.
  return id;
}

DeviceInfo ReadSystem() {
  DeviceInfo info;
  info.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (info.deviceModel.empty()) info.deviceModel = "PC";
  utsname u{};
  if (::uname(&u) == 0) {
    info.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
  } else {
    info.operatingSystem = "Linux";
  }
  // gethostname may cut a long name without ending it; the byte held back stays zero and ends the
  // string.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
    info.deviceName = host;
  } else {
    info.deviceName = "unknown";
  }
  info.deviceType = "Desktop";
  info.deviceUniqueIdentifier = InstallationId();
  return info;
}

std::optional<DeviceInfo>& Overridden() {
  static std::optional<DeviceInfo> info;
  return info;
}

}  // namespace

const DeviceInfo& DeviceInfo::Current() {
  if (Overridden()) return *Overridden();
  static const DeviceInfo system = ReadSystem();
  return system;
}

void DeviceInfo::Override(DeviceInfo info) { Overridden() = std::move(info); }

void DeviceInfo::ResetOverride() { Overridden().reset(); }

}  // namespace platform
