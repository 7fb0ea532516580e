// The one place where the undo store puts bytes into a new file, so that tests can make it fail.
#pragma once

#include <cstddef>
#include <string>

// Writes a whole file and makes its bytes durable. The store renames and syncs folders itself.
class UndoFileWriter {
 public:
  virtual ~UndoFileWriter() = default;
  // Creates or truncates path, writes size bytes and fsyncs the file; false on any failure.
  virtual bool writeFile(const std::string& path, const void* data, size_t size) = 0;
};

// The writer over POSIX files.
class PosixUndoFileWriter : public UndoFileWriter {
 public:
  bool writeFile(const std::string& path, const void* data, size_t size) override;
};
