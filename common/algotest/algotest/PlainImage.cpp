// Allocation, wrapping and release of a plain image's pixel block.
#include "algotest/algotest/PlainImage.h"

#include <cstddef>

namespace algotest {

template <class T>
PlainImage<T>::PlainImage(int width, int height, int channels, T* data, bool own)
    : m_width(width), m_height(height), m_channels(channels), m_data(data) {
  // A buffer the constructor allocates is always owned, whatever own says.
  if (!m_data) {
    m_data = new T[static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels)];
    own = true;
  }
  // Only owned memory goes into the counted reference; a wrapped buffer leaves m_pixels empty and
  // is never deleted here.
  if (own) m_pixels = arr_ref_ptr<T>(m_data);
}

template <class T>
void PlainImage<T>::release() {
  // The raw pointer is cleared along with the reference, so that a released image exposes no
  // pixels even when it wrapped memory it did not own.
  m_data = nullptr;
  m_pixels.release();
  m_width = 0;
  m_height = 0;
  m_channels = 0;
  // The base part is released last, after the pixels.
  TypedImage<T>::release();
}

// These two are the only pixel types whose bodies are built.
template class PlainImage<unsigned char>;
template class PlainImage<unsigned short>;

}  // namespace algotest
