// Writing and checking the saved form of the editor selection through the engine's memory streams.
#include "OpenGL/ToolsUtil/SelectionRawData.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Sessions/StreamData.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// Writes the selection's clip rectangle, first row and run boundaries into a malloc'd byte block
// through a memory stream, and reads such a block back, checking every field. The layout is a
// 24-byte header of six 32-bit values, then for each row a 64-bit boundary count followed by its
// 32-bit boundaries, all in host byte order. load checks the header against the largest side,
// bounds each count by the bytes still unread, then checks each row's order and columns. Every
// failure is logged and yields null or false.
constexpr int KStreamChunkSize = 256000;

// Closes the C stream (and with it the memory stream) when the scope ends.
struct StreamCloser {
  FILE* file;
  ~StreamCloser() {
    if (file) std::fclose(file);
  }
};

template <class T>
bool readValue(FILE* file, T& value) {
  // True only when one whole T was read.
  return std::fread(&value, sizeof(T), 1, file) == 1;
}

// Runs are inclusive pairs, each ordered, sorted along the row and separated by a gap: a row with
// touching runs would break the merging that the selection's edits rely on.
bool rowIsValid(const SelectionRawData::Row& row) {
  // The loop reads row[i + 1], so it needs an even size; load checks the count's parity before
  // calling.
  for (size_t i = 0; i < row.size(); i += 2) {
    if (row[i] > row[i + 1]) return false;
    // Widening keeps end + 1 from overflowing when an end is INT_MAX. [0, 4, 5, 9] fails because 4
    // + 1 >= 5, while [0, 4, 6, 9] passes.
    if (i >= 2 && static_cast<long long>(row[i - 1]) + 1 >= row[i]) return false;
  }
  return true;
}

// The clip must be an ordered rectangle of at most largestSide x largestSide units at the origin's
// side of the plane, and the stored rows must start inside it and fit its height: later edits index
// rows and size buffers by these numbers.
bool headerIsValid(const SelectionRawData& block, int32_t rowCount, int32_t largestSide) {
  // Computed in 64 bits because the fields are not yet checked: clipBottom - INT_MIN would
  // overflow an int. Rows 10..19 give a height of 10.
  const long long height = static_cast<long long>(block.clipBottom) - block.clipTop + 1;
  if (block.clipLeft < 0 || block.clipTop < 0 || block.clipLeft > block.clipRight || block.clipTop > block.clipBottom ||
      block.clipRight > largestSide || block.clipBottom > largestSide) {
    algotest::logError(__FILE__, __LINE__, __func__,
                       "Selection block: clip %d,%d - %d,%d is unordered or outside 0 - %d", block.clipLeft,
                       block.clipTop, block.clipRight, block.clipBottom, largestSide);
    return false;
  }
  // With clip rows 10..19, firstRow must be 10..19 and at most 10 rows are accepted.
  if (block.firstRow < block.clipTop || block.firstRow > block.clipBottom || rowCount > height) {
    algotest::logError(__FILE__, __LINE__, __func__,
                       "Selection block: %d rows from row %d do not fit the clip's rows %d - %d", rowCount,
                       block.firstRow, block.clipTop, block.clipBottom);
    return false;
  }
  return true;
}

}  // namespace

void* SelectionRawData::save(int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                             int32_t firstRow, const std::vector<Row>& rows, size_t* size) {
  StreamData* stream = StreamData::createData(KStreamChunkSize);
  // "w+" lets the same stream be read back after writing.
  FILE* file = openStreamFile(stream, "w+");
  if (!file) {
    algotest::logError(__FILE__, __LINE__, __func__, "Cannot open a memory stream for the selection");
    return nullptr;
  }
  const StreamCloser closer{file};
  // The order of these six values must match the order load reads them in.
  const int32_t header[6] = {clipLeft, clipTop, clipRight, clipBottom, firstRow, static_cast<int32_t>(rows.size())};
  bool written = std::fwrite(header, sizeof(header), 1, file) == 1;
  for (const Row& row : rows) {
    // A fixed 64-bit count keeps the layout independent of size_t's width.
    const uint64_t count = row.size();
    written = written && std::fwrite(&count, sizeof(count), 1, file) == 1;
    if (!row.empty()) written = written && std::fwrite(row.data(), sizeof(int32_t), row.size(), file) == row.size();
  }
  // The position after the last write is the total size: one row of four boundaries gives 24 + 8 +
  // 16 = 48 bytes.
  const long length = std::ftell(file);
  // A length of 0, or -1 when ftell fails, leaves the block null and is reported as a failure
  // below.
  void* block = length > 0 ? std::malloc(static_cast<size_t>(length)) : nullptr;
  // Rewinds and copies the whole stream into the block; the caller owns it and releases it with
  // std::free.
  if (!written || !block || std::fseek(file, 0, SEEK_SET) != 0 ||
      std::fread(block, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
    algotest::logError(__FILE__, __LINE__, __func__, "Cannot write the selection of %d rows (%ld bytes)",
                       static_cast<int>(rows.size()), length);
    std::free(block);
    return nullptr;
  }
  if (size) *size = static_cast<size_t>(length);
  return block;
}

bool SelectionRawData::load(const void* data, size_t length, int32_t largestSide, SelectionRawData& out) {
  // Capped because the stream takes its length as an int.
  if (!data || length > static_cast<size_t>(INT_MAX)) {
    algotest::logError(__FILE__, __LINE__, __func__, "Selection block of %zu bytes cannot be read", length);
    return false;
  }
  // The stream only reads the caller's bytes and does not own them.
  StreamData* stream =
      StreamData::createData(static_cast<unsigned char*>(const_cast<void*>(data)), static_cast<int>(length), false);
  FILE* file = openStreamFile(stream, "r");
  if (!file) {
    algotest::logError(__FILE__, __LINE__, __func__, "Cannot open the selection block as a stream");
    return false;
  }
  const StreamCloser closer{file};
  int32_t rowCount = 0;
  if (!readValue(file, out.clipLeft) || !readValue(file, out.clipTop) || !readValue(file, out.clipRight) ||
      !readValue(file, out.clipBottom) || !readValue(file, out.firstRow) || !readValue(file, rowCount)) {
    algotest::logError(__FILE__, __LINE__, __func__, "Selection block of %zu bytes is shorter than its 24-byte header",
                       length);
    return false;
  }
  if (!headerIsValid(out, rowCount, largestSide)) return false;
  // Bytes after the header; tracking them bounds each count before anything is allocated.
  size_t left = length - 24;
  // Every row needs at least its 8-byte count, so a larger rowCount cannot fit, and assign never
  // allocates for rows that are absent.
  if (rowCount < 0 || static_cast<size_t>(rowCount) > left / sizeof(uint64_t)) {
    algotest::logError(__FILE__, __LINE__, __func__, "Selection block: %d rows cannot fit in %zu bytes", rowCount,
                       left);
    return false;
  }
  out.rows.assign(static_cast<size_t>(rowCount), Row());
  for (int r = 0; r < rowCount; ++r) {
    uint64_t count = 0;
    if (!readValue(file, count)) {
      algotest::logError(__FILE__, __LINE__, __func__, "Selection block: row %d of %d has no count", r, rowCount);
      return false;
    }
    left -= sizeof(count);
    // Dividing instead of multiplying avoids overflowing count * 4, so 16 bytes left allow at most
    // 4 boundaries; an odd count would leave a start without an end.
    if (count > left / sizeof(int32_t) || count % 2 != 0) {
      algotest::logError(__FILE__, __LINE__, __func__,
                         "Selection block: row %d has %llu boundaries with %zu bytes left (an even count must fit)", r,
                         static_cast<unsigned long long>(count), left);
      return false;
    }
    Row& row = out.rows[static_cast<size_t>(r)];
    row.resize(static_cast<size_t>(count));
    if (count > 0 && std::fread(row.data(), sizeof(int32_t), row.size(), file) != row.size()) {
      algotest::logError(__FILE__, __LINE__, __func__, "Selection block: row %d is cut short", r);
      return false;
    }
    left -= row.size() * sizeof(int32_t);
    if (!rowIsValid(row)) {
      algotest::logError(__FILE__, __LINE__, __func__, "Selection block: row %d holds unsorted or touching runs", r);
      return false;
    }
    // rowIsValid has confirmed the row is sorted, so front and back are its lowest and highest
    // columns.
    if (!row.empty() && (row.front() < out.clipLeft || row.back() > out.clipRight)) {
      algotest::logError(__FILE__, __LINE__, __func__, "Selection block: row %d runs from %d to %d, outside columns %d - %d",
                         r, row.front(), row.back(), out.clipLeft, out.clipRight);
      return false;
    }
  }
  return true;
}
