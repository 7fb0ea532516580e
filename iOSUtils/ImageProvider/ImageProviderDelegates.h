// The protocols between image providers, their loader and the screens that open and save.
#pragma once

#include <string>

#include "iOSUtils/ImageProvider/ImageSize.h"

// Receives opening progress 0..100 on the main thread.
class ImageProviderOpeningDelegate {
 public:
  virtual ~ImageProviderOpeningDelegate() = default;
  virtual void openingImageWithProgress(int progress) = 0;
};

// Receives saving progress 0..100 and the end of a library write on the main thread.
class ImageProviderSavingDelegate {
 public:
  virtual ~ImageProviderSavingDelegate() = default;
  virtual void savingImageWithProgress(int) {}
  // error: the library's reason, or null on success.
  virtual void didFinishSavingImageToLibraryWithError(const std::string*) {}
};

// The row source of the streaming loader: the JPEG and PNG providers decode band by band.
class ImageLoaderDelegate {
 public:
  virtual ~ImageLoaderDelegate() = default;
  // Opens the decoder; the stored size, or a zero side when the source cannot be read. Sets the
  // provider's rotation code.
  virtual ImageSize prepare() = 0;
  // Decodes the next n rows into the rows the pointers point at (room for width x 4 bytes each).
  virtual void loadStep(char** rows, int n) = 0;
  // Turns the n rows just decoded, from band row shift on, into RGBA in place.
  virtual void convertBuffer(char* band, int width, int n, int shift) = 0;
  // Closes the decoder; complete is false when nothing was loaded (prepare failed, or the loader
  // refused the size or ran out of memory).
  virtual bool finish(bool complete) = 0;
  virtual int getOrientation() = 0;
  // True once the decoder met an error while rows were decoded: the loader stops there.
  virtual bool hasFailed() { return false; }
};
