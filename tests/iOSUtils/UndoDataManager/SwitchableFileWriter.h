// A file writer for tests that can be told the disk is full.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "iOSUtils/UndoDataManager/UndoFileWriter.h"

// Writes through POSIX files until told that the disk is full.
class SwitchableFileWriter : public UndoFileWriter {
 public:
  explicit SwitchableFileWriter(std::shared_ptr<std::atomic<bool>> diskFull) : m_diskFull(std::move(diskFull)) {}
  bool writeFile(const std::string& path, const void* data, size_t size) override {
    if (*m_diskFull) return false;
    return m_posix.writeFile(path, data, size);
  }

 private:
  std::shared_ptr<std::atomic<bool>> m_diskFull;
  PosixUndoFileWriter m_posix;
};
