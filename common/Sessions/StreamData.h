// An in-memory byte stream that stands in for a file wherever code wants a C FILE*.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

// Either growable (chunked storage that never copies what was written) or a fixed caller buffer.
// Wrapped into a C stream, the C stream owns it: fclose destroys it. A writer that wants the bytes
// seeks the C stream back to 0, asks getLength, reads that many bytes and only then closes.
class StreamData {
 public:
  virtual ~StreamData() = default;
  // Chunked: the largest end position ever written. Fixed: the current position, which is the
  // amount written by a writer that never seeks back.
  virtual long getLength() const = 0;
  virtual long getPosition() const = 0;
  virtual const std::vector<std::unique_ptr<unsigned char[]>>& getChunks() const = 0;

  // A chunked stream; chunkSize 0 or negative gives chunks of 256,000 bytes.
  static StreamData* createData(int chunkSize);
  // A fixed stream over the caller's buffer; with owns the stream deletes it (delete[]).
  static StreamData* createData(unsigned char* buffer, int size, bool owns);
};

// The stream operations, each given the stream as its cookie. read returns the bytes copied (0 at the
// end); write returns the bytes written, or -1 with errno ENOSPC when a fixed buffer is too small;
// seek (whence 0 start, 1 current, 2 end) returns the new position, or -1 with errno EINVAL when
// it would end before the start; close destroys the stream and returns 0.
int readfn(void* cookie, char* buffer, int size);
int writefn(void* cookie, const char* buffer, int size);
long long seekfn(void* cookie, long long offset, int whence);
int closefn(void* cookie);

// The C stream over stream (fopen mode); the C stream takes ownership. Null (the stream destroyed)
// when the C library cannot make one.
FILE* openStreamFile(StreamData* stream, const char* mode);
