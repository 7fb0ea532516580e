// What the screens need to know about the machine they run on.
#pragma once

#include <cstdint>
#include <string>

// Device information. So far only the free disk space that the undo store reports.
class SysInfo {
 public:
  static SysInfo& sharedInfo();

  // Bytes free for this user on the volume of the application's temporary folder, less the bytes
  // the undo store still holds in memory (0 when those are more); 0 when the volume cannot be read.
  uint64_t getFreeDiskspace() const;

  // The same for the volume of any folder and any number of bytes waiting to be written.
  static uint64_t freeDiskspace(const std::string& folder, uint64_t bytesWaiting);
};
