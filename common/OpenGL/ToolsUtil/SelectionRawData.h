// The saved form of the editor selection: its clip rectangle and run-length rows as one byte block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// In the host's byte order, with no magic and no version: clip left, top, right, bottom, the
// index of the first stored row and the row count R (int32 each), then R rows, each a uint64
// boundary count n followed by n int32 boundaries (start, end, start, end ...; inclusive).
struct SelectionRawData {
  using Row = std::vector<int>;

  int32_t clipLeft = 0;
  int32_t clipTop = 0;
  int32_t clipRight = 0;
  int32_t clipBottom = 0;
  int32_t firstRow = 0;
  std::vector<Row> rows;

  // The block, from malloc (the caller frees it); its length goes to *size when size is not null.
  // Null when the memory stream cannot be made.
  static void* save(int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, int32_t firstRow,
                    const std::vector<Row>& rows, size_t* size);
  // The content of a block, or false (logged, `out` unspecified) when the block is short, has a
  // row or boundary count that the bytes left cannot hold, an odd boundary count, or a row whose
  // runs are reversed, unsorted or touching; and when its clip is unordered, negative or beyond
  // largestSide, its first row lies outside the clip, it holds more rows than the clip is high, or
  // a row's runs leave the clip's columns.
  static bool load(const void* data, size_t length, int32_t largestSide, SelectionRawData& out);
};
