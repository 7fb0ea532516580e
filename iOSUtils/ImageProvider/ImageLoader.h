// The streaming loader behind the JPEG and PNG providers: bands of rows into upright 512-pixel tiles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"

class ImageProvider;
namespace platform {
class PlatformImage;
}
class ImageResizer;
class ImageSplit;

// Pulls the picture from its row source in bands of source rows, resizes it to the provider's
// selected size when that differs, turns it upright by the rotation code and fills the tiles of
// the provider's tiled image, reporting progress after every tile. Only one band of rows, one
// output band when resizing and one tile are in memory besides the tiles.
class ImageLoader {
 public:
  ImageLoader(ImageProvider* provider, ImageProviderOpeningDelegate* openingDelegate,
              ImageLoaderDelegate* loadingDelegate);
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // Fills the tiled image and ends with finish on the row source: true once decoding started,
  // false when nothing was loaded (the provider's error string says why).
  void loadImageToTextures();

  // The process-wide switch that lets another thread stop thumbnail making between bands.
  static void enableThumbnailLoad(bool enabled);
  static bool isThumbnailLoadEnabled();
  // The picture at path scaled by factor (at most 1) and turned upright, decoded band by band by
  // the row source; the whole picture through the platform image when the source cannot read
  // it; none when thumbnails were switched off meanwhile or the size is empty.
  static std::shared_ptr<platform::PlatformImage> resizeImageWithFilename(const std::string& path,
                                                                          ImageLoaderDelegate* source, float factor);

 private:
  friend class ImageLoaderTestApi;

  // Decodes (and resizes) the next count rows of the upright-to-be picture into consecutive band
  // rows from `first`; shift 1 says the row before `first` is the carried row.
  void fetchRows(uint8_t* first, int count, int shift);
  void emitBand(int bandIndex, int bandRows);
  void placeRowsInWholePicture(const uint8_t* rows, int count);
  void storeTile(int index);
  void refuse(const char* reason);
  void clearSplit();

  ImageProvider* m_provider;
  ImageProviderOpeningDelegate* m_openingDelegate;
  ImageLoaderDelegate* m_source;
  ImageSplit* m_split = nullptr;
  int m_code = 0;
  // The source as stored, and the stored picture at the opening size.
  int m_sourceWidth = 0, m_sourceHeight = 0;
  int m_storedWidth = 0, m_storedHeight = 0;
  int m_sourceRowsRead = 0;
  int m_storedRowsPlaced = 0;
  int m_tilesDone = 0;
  int m_bandRows = 0;
  int m_sourceStepRows = 0;
  std::vector<uint8_t> m_band;
  std::vector<uint8_t> m_tile;
  std::vector<uint8_t> m_carry;
  // Resizing only: decoded source rows, and resized rows not yet taken into the band.
  std::unique_ptr<ImageResizer> m_resizer;
  std::vector<uint8_t> m_sourceBand;
  std::vector<uint8_t> m_pending;
  int m_pendingRows = 0;
};
