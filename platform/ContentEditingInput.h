// What a host hands an editing plug-in: the photo's full-size file, a display-size rendition and a previous edit's record.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/AdjustmentData.h"
#include "platform/PlatformImage.h"

namespace platform {

// One photo handed over for editing. Shared between the threads of an edit; everything it answers
// is fixed when it is made, except the rendition, which is decoded once on the first ask.
class ContentEditingInput {
 public:
  // The rendition's longer side at most: enough for a screen, small enough for any device.
  static constexpr int KDisplaySizeLongSide = 2048;

  // renderedContentPath is where an output made for this input writes its rendered JPEG; the
  // host takes it from there.
  ContentEditingInput(std::string fullSizeImagePath, std::optional<AdjustmentData> adjustmentData,
                      std::string renderedContentPath);
  ContentEditingInput(const ContentEditingInput&) = delete;
  ContentEditingInput& operator=(const ContentEditingInput&) = delete;

  const std::string& fullSizeImagePath() const { return m_fullSizeImagePath; }
  const std::optional<AdjustmentData>& adjustmentData() const { return m_adjustmentData; }
  const std::string& renderedContentPath() const { return m_renderedContentPath; }

  // The full-size image decoded and scaled down to a longer side of at most KDisplaySizeLongSide,
  // with the file's orientation; null (logged) when the file is not a picture that can be read.
  std::shared_ptr<PlatformImage> displaySizeImage() const;

 private:
  std::string m_fullSizeImagePath;
  std::optional<AdjustmentData> m_adjustmentData;
  std::string m_renderedContentPath;
  mutable std::once_flag m_displaySizeDecoded;
  mutable std::shared_ptr<PlatformImage> m_displaySizeImage;
};

// The stored pixel size a picture of that size is shown at as a display-size rendition: the same
// when its longer side fits, else scaled to a longer side of exactly KDisplaySizeLongSide.
struct DisplaySize {
  int width;
  int height;
};
DisplaySize displaySizeFor(int pixelWidth, int pixelHeight);

}  // namespace platform
