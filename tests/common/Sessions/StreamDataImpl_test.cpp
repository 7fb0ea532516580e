// The memory stream: its four operations in both modes, and the C stream made over it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "Sessions/StreamData.h"

namespace {

// The bytes run 1, 2, …, count, so none is zero; a written byte can then be told apart from an
// untouched zero-filled buffer.
std::vector<char> bytes(int count) {
  std::vector<char> data(count);
  std::iota(data.begin(), data.end(), 1);
  return data;
}

// Owns a stream until the test hands it over.
struct Stream {
  // closefn runs only while the holder still has the stream; tests that hand the stream to
  // openStreamFile leave its closing to fclose instead.
  explicit Stream(StreamData* data) : stream(data) {}
  ~Stream() {
    if (stream) closefn(stream);
  }
  StreamData* stream;
};

// With 4-byte chunks, 10 bytes fill chunks of 4, 4 and 2, giving 3 chunks. After the first read
// the position is at the end, so the second read returns 0.
TEST(StreamDataTest, AChunkedStreamGrowsByChunksAndReadsBackWhatWasWritten) {
  Stream s(StreamData::createData(4));
  const std::vector<char> data = bytes(10);
  EXPECT_EQ(writefn(s.stream, data.data(), 10), 10);
  EXPECT_EQ(s.stream->getChunks().size(), 3u);
  EXPECT_EQ(seekfn(s.stream, 0, SEEK_SET), 0);
  char read[16] = {};
  EXPECT_EQ(readfn(s.stream, read, sizeof read), 10);
  EXPECT_EQ(std::memcmp(read, data.data(), 10), 0);
  EXPECT_EQ(readfn(s.stream, read, sizeof read), 0);
}

// The first 4 bytes fill chunk 0 exactly, so the byte at position 4 (value 5) must be the first
// one of chunk 1.
TEST(StreamDataTest, WritingOnAfterAFullChunkContinuesInTheNextChunk) {
  Stream s(StreamData::createData(4));
  const std::vector<char> data = bytes(6);
  EXPECT_EQ(writefn(s.stream, data.data(), 4), 4);
  EXPECT_EQ(seekfn(s.stream, 0, SEEK_END), 4);
  EXPECT_EQ(writefn(s.stream, data.data() + 4, 2), 2);
  ASSERT_EQ(s.stream->getChunks().size(), 2u);
  EXPECT_EQ(s.stream->getChunks()[1][0], data[4]);
  EXPECT_EQ(s.stream->getLength(), 6);
}

// A chunk size of 0 is expected to keep all 100 bytes in chunk 0. Overwriting positions 10 to 14
// moves the position to 15 but leaves the length at 100.
TEST(StreamDataTest, OverwritingAfterASeekBackKeepsTheLength) {
  Stream s(StreamData::createData(0));
  const std::vector<char> data = bytes(100);
  writefn(s.stream, data.data(), 100);
  seekfn(s.stream, 10, SEEK_SET);
  writefn(s.stream, "abcde", 5);
  EXPECT_EQ(s.stream->getLength(), 100);
  EXPECT_EQ(s.stream->getPosition(), 15);
  EXPECT_EQ(std::memcmp(s.stream->getChunks()[0].get() + 10, "abcde", 5), 0);
}

// Seeking to 9 on an empty stream succeeds. Writing 2 bytes there covers positions 9 and 10, which
// needs chunks 0, 1 and 2, and gives a length of 11; position 9 is index 9 − 8 = 1 of chunk 2.
TEST(StreamDataTest, WritingBeyondTheStoredChunksAddsTheMissingOnes) {
  Stream s(StreamData::createData(4));
  EXPECT_EQ(seekfn(s.stream, 9, SEEK_SET), 9);
  EXPECT_EQ(writefn(s.stream, "xy", 2), 2);
  EXPECT_EQ(s.stream->getChunks().size(), 3u);
  EXPECT_EQ(s.stream->getLength(), 11);
  EXPECT_EQ(s.stream->getChunks()[2][1], 'x');
}

// The buffer holds 8 bytes and 6 are used, so 3 more would reach 9. The whole write is refused
// with ENOSPC and nothing is partly written: the position and length stay at 6 and buffer[6] keeps
// its 0.
TEST(StreamDataTest, AFixedStreamRefusesAWriteThatDoesNotFit) {
  unsigned char buffer[8] = {};
  Stream s(StreamData::createData(buffer, 8, false));
  const std::vector<char> data = bytes(9);
  EXPECT_EQ(writefn(s.stream, data.data(), 6), 6);
  errno = 0;
  EXPECT_EQ(writefn(s.stream, data.data() + 6, 3), -1);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(s.stream->getPosition(), 6);
  EXPECT_EQ(s.stream->getLength(), 6);
  EXPECT_EQ(buffer[6], 0);
}

// From a length of 5, an offset of −2 from the end gives position 3, so only bytes 4 and 5 remain
// to read. A seek past the end succeeds, and a read from there returns 0.
TEST(StreamDataTest, ReadingAFixedStreamStopsAtItsEnd) {
  unsigned char buffer[5] = {1, 2, 3, 4, 5};
  Stream s(StreamData::createData(buffer, 5, false));
  char read[8];
  EXPECT_EQ(seekfn(s.stream, -2, SEEK_END), 3);
  EXPECT_EQ(readfn(s.stream, read, 8), 2);
  EXPECT_EQ(read[1], 5);
  EXPECT_EQ(seekfn(s.stream, 20, SEEK_SET), 20);
  EXPECT_EQ(readfn(s.stream, read, 8), 0);
}

// A negative start with SEEK_SET is clamped to 0, an unknown whence (7) leaves the position at 3,
// and SEEK_CUR −4 from 3 would give −1, so it fails with EINVAL and the position does not move.
TEST(StreamDataTest, SeekingClampsANegativeStartAndRefusesToEndBeforeTheStart) {
  Stream s(StreamData::createData(4));
  writefn(s.stream, "abcdef", 6);
  EXPECT_EQ(seekfn(s.stream, -5, SEEK_SET), 0);
  EXPECT_EQ(seekfn(s.stream, 3, SEEK_CUR), 3);
  EXPECT_EQ(seekfn(s.stream, 1, 7), 3);
  errno = 0;
  EXPECT_EQ(seekfn(s.stream, -4, SEEK_CUR), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(s.stream->getPosition(), 3);
}

// fseek flushes the FILE's buffer, so by the time the length is checked all 100 bytes have reached
// the stream, spread over 13 chunks of 8. fclose also closes the stream.
TEST(StreamDataTest, TheCStreamWritesSeeksAndReadsThroughTheStream) {
  StreamData* stream = StreamData::createData(8);
  FILE* file = openStreamFile(stream, "w+");
  ASSERT_NE(file, nullptr);
  const std::vector<char> data = bytes(100);
  ASSERT_EQ(std::fwrite(data.data(), 1, 100, file), 100u);
  ASSERT_EQ(std::fseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(stream->getLength(), 100);
  std::vector<char> read(100);
  ASSERT_EQ(std::fread(read.data(), 1, 100, file), 100u);
  EXPECT_EQ(read, data);
  EXPECT_EQ(std::ftell(file), 100);
  EXPECT_EQ(std::fclose(file), 0);
}

TEST(StreamDataTest, TheCStreamOfAFullFixedBufferFailsWithNoSpace) {
  unsigned char buffer[8] = {};
  FILE* file = openStreamFile(StreamData::createData(buffer, 8, false), "w");
  ASSERT_NE(file, nullptr);
  const std::vector<char> data = bytes(9);
  // The 9 bytes may still sit in the FILE's buffer; only fflush passes them to the stream, which
  // refuses the whole write.
  std::fwrite(data.data(), 1, 9, file);
  errno = 0;
  EXPECT_EQ(std::fflush(file), EOF);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(std::ferror(file));
  std::fclose(file);
  // The stream did not own the buffer: it is still the caller's, unchanged.
  EXPECT_EQ(buffer[0], 0);
}

TEST(StreamDataTest, ClosingTheCStreamDeletesAnOwnedBuffer) {
  // Checked by the sanitizers: the buffer made here must be neither leaked nor freed twice.
  auto* buffer = new unsigned char[16];
  // Passing true makes the stream the owner of the buffer, so fclose must delete it exactly once.
  FILE* file = openStreamFile(StreamData::createData(buffer, 16, true), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("session", file);
  EXPECT_EQ(std::fclose(file), 0);
}

}  // namespace
