// The one implementation of the memory stream: chunked or over a fixed buffer.
#pragma once

#include "Sessions/StreamData.h"

// The presence of a fixed buffer selects the mode. In chunked mode the position is
// chunk index * chunk size + chunk offset.
class StreamDataImpl : public StreamData {
 public:
  explicit StreamDataImpl(int chunkSize);
  StreamDataImpl(unsigned char* buffer, int size, bool owns);
  ~StreamDataImpl() override;
  StreamDataImpl(const StreamDataImpl&) = delete;
  StreamDataImpl& operator=(const StreamDataImpl&) = delete;

  long getLength() const override { return m_fixedBuffer ? m_fixedPosition : m_length; }
  long getPosition() const override;
  const std::vector<std::unique_ptr<unsigned char[]>>& getChunks() const override { return m_chunks; }

  int read(char* buffer, int size);
  int write(const char* buffer, int size);
  long long seek(long long offset, int whence);

 private:
  void setChunkedPosition(long position);

  unsigned char* m_fixedBuffer = nullptr;
  long m_fixedSize = 0;
  long m_fixedPosition = 0;
  bool m_ownsBuffer = false;
  std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
  int m_chunkSize = 0;
  int m_chunkIndex = 0;
  int m_chunkOffset = 0;
  long m_length = 0;
};
