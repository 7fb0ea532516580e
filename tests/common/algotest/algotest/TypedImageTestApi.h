// Test-only access to whether an image currently keeps its own indexer.
#pragma once

#include "algotest/algotest/TypedImage.h"

namespace algotest {

class TypedImageTestApi {
 public:
  template <class T>
  static bool hasIndexer(const TypedImage<T>& image) {
    return static_cast<bool>(image.m_indexer);
  }
};

}  // namespace algotest
