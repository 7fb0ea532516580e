// The lazily built indexer of a typed image.
#include "algotest/algotest/TypedImage.h"

namespace algotest {

template <class T>
void TypedImage<T>::ensureIndexer() {
  if (!m_indexer) m_indexer = ref_ptr<ImageIndexer<T>>(new ImageIndexer<T>(*this, KMinIndexerBorder, 0, getNumChannels()));
}

template <class T>
const ImageIndexer<T>& TypedImage<T>::getIndexer() {
  ensureIndexer();
  return *m_indexer;
}

template class TypedImage<unsigned char>;
template class TypedImage<unsigned short>;

}  // namespace algotest
