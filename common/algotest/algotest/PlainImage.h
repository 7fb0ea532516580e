// A CPU image whose pixels lie in one block, owned (counted) or wrapped.
#pragma once

#include "algotest/algotest/TypedImage.h"
#include "algotest/sysutils/ref_ptr.h"

namespace algotest {

// Interleaved pixels of `channels` values of T, rows packed one after the other.
template <class T>
class PlainImage : public TypedImage<T> {
 public:
  // With a null data a buffer of width * height * channels values is allocated (contents
  // undefined) and owned. A given buffer is used in place and deleted with delete[] at the last
  // reference only when own is true; otherwise its owner must keep it alive as long as the image.
  PlainImage(int width, int height, int channels, T* data = nullptr, bool own = true);
  // Frees the pixels, then the indexer.
  ~PlainImage() override = default;

  int getWidth() const override { return m_width; }
  int getHeight() const override { return m_height; }
  int getNumChannels() const override { return m_channels; }
  int getBytesPerPixel() const override { return m_channels * static_cast<int>(sizeof(T)); }
  unsigned char* getRowPointer(int y) override { return reinterpret_cast<unsigned char*>(m_data) + y * getRowSize(); }
  const unsigned char* getRowPointer(int y) const override {
    return reinterpret_cast<const unsigned char*>(m_data) + y * getRowSize();
  }
  // Leaves an image of size 0 without pixels or indexer.
  void release() override;
  bool isPixelContinuous() const override { return true; }
  bool isScanlineSequential() const override { return true; }

  virtual T* getData() { return m_data; }
  virtual const T* getData() const { return m_data; }
  // Bytes of the whole pixel block.
  virtual int getDataSize() const { return getRowSize() * getHeight(); }
  // Bytes of one row.
  virtual int getRowSize() const { return getWidth() * getBytesPerPixel(); }

 private:
  int m_width;
  int m_height;
  int m_channels;
  T* m_data;
  // Empty when the image wraps memory it does not own.
  arr_ref_ptr<T> m_pixels;
};

extern template class PlainImage<unsigned char>;
extern template class PlainImage<unsigned short>;

}  // namespace algotest
