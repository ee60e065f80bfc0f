#pragma once

// Named moments where a test can stop the game, to prove that saved progress survives a
// kill at exactly that write. Only a test program defines the hook; in the game the weak
// symbol is null and the call does nothing.
extern "C" void pulzen_fault_point(const char* name) __attribute__((weak));

namespace platform {

inline void FaultPoint(const char* name) {
  if (pulzen_fault_point != nullptr) pulzen_fault_point(name);
}

}  // namespace platform
