// The memory stream, its stream operations and the C stream over it.
#include "Sessions/StreamDataImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The chunk size used when a non-positive size is requested.
constexpr int KDefaultChunkSize = 256000;

// The cookie was handed to fopencookie as a StreamData*, so it is turned back into that base first
// and then down to the implementation.
StreamDataImpl* streamOf(void* cookie) { return static_cast<StreamDataImpl*>(static_cast<StreamData*>(cookie)); }

// The C library's cookie contract differs from the stream operations': sizes are size_t, a failed
// write reports 0, and seek stores the new position and returns 0.
ssize_t cookieRead(void* cookie, char* buffer, size_t size) {
  // Requests larger than an int are cut to INT32_MAX bytes, so the read simply returns fewer bytes
  // than asked.
  return readfn(cookie, buffer, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
}

ssize_t cookieWrite(void* cookie, const char* buffer, size_t size) {
  const int written = writefn(cookie, buffer, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
  return written < 0 ? 0 : written;
}

// offset is both input and output: it carries the requested offset in and the resulting absolute
// position back out.
int cookieSeek(void* cookie, off64_t* offset, int whence) {
  const long long position = seekfn(cookie, *offset, whence);
  if (position < 0) return -1;
  *offset = position;
  return 0;
}

int cookieClose(void* cookie) { return closefn(cookie); }

}  // namespace

StreamData* StreamData::createData(int chunkSize) { return new StreamDataImpl(chunkSize); }

StreamData* StreamData::createData(unsigned char* buffer, int size, bool owns) {
  return new StreamDataImpl(buffer, size, owns);
}

// The chunk size stays fixed for the stream's life, since positions are computed from it. One
// chunk is allocated at once.
StreamDataImpl::StreamDataImpl(int chunkSize) : m_chunkSize(chunkSize > 0 ? chunkSize : KDefaultChunkSize) {
  m_chunks.push_back(std::make_unique<unsigned char[]>(m_chunkSize));
}

StreamDataImpl::StreamDataImpl(unsigned char* buffer, int size, bool owns)
    : m_fixedBuffer(buffer), m_fixedSize(size), m_ownsBuffer(owns) {}

StreamDataImpl::~StreamDataImpl() {
  if (m_ownsBuffer) delete[] m_fixedBuffer;
}

// With 256,000-byte chunks, index 2 and offset 88,000 give position 600,000. An offset equal to
// the chunk size marks a chunk's end, because the loops below advance lazily.
long StreamDataImpl::getPosition() const {
  if (m_fixedBuffer) return m_fixedPosition;
  return static_cast<long>(m_chunkIndex) * m_chunkSize + m_chunkOffset;
}

// 600,000 maps to index 2, offset 88,000. The chunk at that index may not exist yet; write adds
// it.
void StreamDataImpl::setChunkedPosition(long position) {
  m_chunkIndex = static_cast<int>(position / m_chunkSize);
  m_chunkOffset = static_cast<int>(position % m_chunkSize);
}

int StreamDataImpl::read(char* buffer, int size) {
  if (m_fixedBuffer) {
    // A fixed stream reads up to its whole buffer, not just what has been written.
    if (m_fixedPosition >= m_fixedSize) return 0;
    const long amount = std::min<long>(m_fixedSize - m_fixedPosition, size);
    std::memcpy(buffer, m_fixedBuffer + m_fixedPosition, amount);
    m_fixedPosition += amount;
    return static_cast<int>(amount);
  }
  const long position = getPosition();
  // Reads stop at m_length, so after a seek beyond the written end they return 0.
  if (position >= m_length) return 0;
  const int amount = static_cast<int>(std::min<long>(m_length - position, size));
  int copied = 0;
  while (copied < amount) {
    if (m_chunkOffset == m_chunkSize) {
      ++m_chunkIndex;
      m_chunkOffset = 0;
    }
    const int piece = std::min(amount - copied, m_chunkSize - m_chunkOffset);
    std::memcpy(buffer + copied, m_chunks[m_chunkIndex].get() + m_chunkOffset, piece);
    copied += piece;
    m_chunkOffset += piece;
  }
  return amount;
}

int StreamDataImpl::write(const char* buffer, int size) {
  if (m_fixedBuffer) {
    // All or nothing: a write that does not fit copies nothing and leaves the position unchanged.
    if (m_fixedSize - m_fixedPosition < size) {
      errno = ENOSPC;
      return -1;
    }
    std::memcpy(m_fixedBuffer + m_fixedPosition, buffer, size);
    m_fixedPosition += size;
    return size;
  }
  const long start = getPosition();
  int copied = 0;
  while (copied < size) {
    if (m_chunkOffset == m_chunkSize) {
      ++m_chunkIndex;
      m_chunkOffset = 0;
    }
    // Writing after a seek beyond the stored chunks first adds the missing ones.
    while (static_cast<int>(m_chunks.size()) <= m_chunkIndex) {
      m_chunks.push_back(std::make_unique<unsigned char[]>(m_chunkSize));
    }
    const int piece = std::min(size - copied, m_chunkSize - m_chunkOffset);
    std::memcpy(m_chunks[m_chunkIndex].get() + m_chunkOffset, buffer + copied, piece);
    copied += piece;
    m_chunkOffset += piece;
  }
  // m_length only grows, so rewriting earlier bytes after seeking back keeps the longer length.
  m_length = std::max(m_length, start + size);
  return size;
}

long long StreamDataImpl::seek(long long offset, int whence) {
  const long long current = getPosition();
  long long position = current;
  switch (whence) {
    case SEEK_SET:
      // A negative SEEK_SET offset is clamped to 0 instead of failing. An unknown whence leaves
      // the position unchanged and returns it.
      position = std::max(offset, 0LL);
      break;
    case SEEK_CUR:
      position = current + offset;
      break;
    case SEEK_END:
      position = (m_fixedBuffer ? m_fixedSize : m_length) + offset;
      break;
    default:
      return current;
  }
  if (position < 0) {
    errno = EINVAL;
    return -1;
  }
  if (m_fixedBuffer) {
    // A position past a fixed buffer is allowed: reads there return 0 and writes fail with ENOSPC.
    m_fixedPosition = position;
  } else {
    setChunkedPosition(position);
  }
  return position;
}

int readfn(void* cookie, char* buffer, int size) { return streamOf(cookie)->read(buffer, size); }

int writefn(void* cookie, const char* buffer, int size) { return streamOf(cookie)->write(buffer, size); }

long long seekfn(void* cookie, long long offset, int whence) { return streamOf(cookie)->seek(offset, whence); }

int closefn(void* cookie) {
  // Deletes through the implementation type, so the owned fixed buffer is released as well.
  delete streamOf(cookie);
  return 0;
}

FILE* openStreamFile(StreamData* stream, const char* mode) {
  const cookie_io_functions_t functions{cookieRead, cookieWrite, cookieSeek, cookieClose};
  FILE* file = fopencookie(stream, mode, functions);
  // Deleted on failure too, so ownership of stream passes on every call.
  if (!file) delete stream;
  return file;
}
