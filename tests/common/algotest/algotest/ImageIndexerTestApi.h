// Test-only access to an indexer's column table and its shared table record.
#pragma once

#include <cstdint>

#include "algotest/algotest/ImageIndexer.h"

namespace algotest {

class ImageIndexerTestApi {
 public:
  template <class T>
  static int32_t columnEntry(const ImageIndexer<T>& indexer, int x) {
    return indexer.m_columns[x];
  }

  // A counted reference to the indexer's tables, held by the test to see when every other
  // holder has let go (its use count is then 1).
  template <class T>
  static auto tables(const ImageIndexer<T>& indexer) {
    return indexer.m_tables;
  }
};

}  // namespace algotest
