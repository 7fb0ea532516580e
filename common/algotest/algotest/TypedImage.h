// The image of one pixel type, which keeps its own indexer.
#pragma once

#include "algotest/algotest/GenericImage.h"
#include "algotest/algotest/ImageIndexer.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// Adds to the abstract image the indexer it keeps for itself, made on first use; algorithms take
// counted copies of it.
template <class T>
class TypedImage : public GenericImage {
 public:
  // Drops the indexer; subclasses free their pixels first.
  void release() override { resetIndexer(); }

  // Builds the image's own indexer (border 32, all channels) unless it has one.
  void ensureIndexer();
  // The image's own indexer, built first when needed.
  const ImageIndexer<T>& getIndexer();
  // Forgets the indexer; it is deleted with its tables unless copies of the counted pointer remain.
  void resetIndexer() { m_indexer.release(); }

 private:
  friend class TypedImageTestApi;

  ref_ptr<ImageIndexer<T>> m_indexer;
};

extern template class TypedImage<unsigned char>;
extern template class TypedImage<unsigned short>;

}  // namespace algotest
