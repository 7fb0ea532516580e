// The abstract CPU image that indexers and counted owners refer to whatever its pixel type.
#pragma once

namespace algotest {

// A block of interleaved pixels reached row by row. Images are shared through ref_ptr and never
// copied; a counted owner deletes them through the virtual destructor.
class GenericImage {
 public:
  GenericImage() = default;
  GenericImage(const GenericImage&) = delete;
  GenericImage& operator=(const GenericImage&) = delete;
  virtual ~GenericImage() = default;

  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int getNumChannels() const = 0;
  virtual int getBytesPerPixel() const = 0;
  virtual unsigned char* getRowPointer(int y) = 0;
  virtual const unsigned char* getRowPointer(int y) const = 0;
  // Frees what the image holds, leaving it empty.
  virtual void release() = 0;
  // The channels of one pixel are adjacent, and pixels follow each other with no gap.
  virtual bool isPixelContinuous() const = 0;
  // Additionally each row follows the previous one with no gap.
  virtual bool isScanlineSequential() const = 0;
};

}  // namespace algotest
