#pragma once

#include <string>

namespace platform {

// What the game may tell about the device (the feedback mail lists these).
class DeviceInfo {
 public:
  std::string deviceModel;             // e.g. the board's product name, else "PC"
  std::string operatingSystem;         // e.g. "Linux 6.1.0 x86_64"
  std::string deviceName;              // host name
  std::string deviceType;              // "Desktop"
  std::string deviceUniqueIdentifier;  // random per installation, kept in the data folder

  // Read once from the system (and the data folder for the identifier).
  static const DeviceInfo& Current();
  // Tests and the app may set fixed values.
  static void Override(DeviceInfo info);
  static void ResetOverride();
};

}  // namespace platform
