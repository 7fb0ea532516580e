// An indexer of any pixel type, as the generic entry of the algorithm frame receives it.
#pragma once

#include <typeinfo>

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/algotest_assert.h"

namespace algotest {

// Refers to (does not own) an ImageIndexer<T> and remembers T, so that an algorithm reached
// through its generic entry gets its own indexer type back. A pixel type other than the
// algorithm's, or writing through a reference made from a read-only indexer, is a programming
// error that stops the process.
class GenericImageIndexer {
 public:
  template <class T>
  GenericImageIndexer(const ImageIndexer<T>& indexer)
      : m_indexer(&indexer), m_pixel_type(&typeid(T)), m_writable(false) {}
  template <class T>
  GenericImageIndexer(ImageIndexer<T>& indexer) : m_indexer(&indexer), m_pixel_type(&typeid(T)), m_writable(true) {}

  template <class T>
  const ImageIndexer<T>& get() const {
    ALGOTEST_ASSERT(*m_pixel_type == typeid(T));
    return *static_cast<const ImageIndexer<T>*>(m_indexer);
  }
  template <class T>
  ImageIndexer<T>& getWritable() const {
    ALGOTEST_ASSERT(m_writable && *m_pixel_type == typeid(T));
    return *const_cast<ImageIndexer<T>*>(static_cast<const ImageIndexer<T>*>(m_indexer));
  }

 private:
  const void* m_indexer;
  const std::type_info* m_pixel_type;
  bool m_writable;
};

}  // namespace algotest
