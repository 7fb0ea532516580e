// The marking view's step files: saving the overlay as raw pixels, restoring a step, removing files.
#include "Retouch/Sources/Controls/TapDetectingImageView.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/ui/ImageContext.h"

#include <algorithm>
#include <cstdio>

// Joins the kind and the step's decimal number with no separator, e.g. "blank" and 3 give
// "blank3"; a negative step gives "blank-1".
std::string TapDetectingImageView::stepFileName(const char* kind, int32_t step) {
  return kind + std::to_string(step);
}

std::string TapDetectingImageView::documentsPath(const std::string& fileName) const {
  return platform::documentsFolder() + "/" + fileName;
}

// Erasing before appending keeps each name registered once, at the end. The name is registered
// even when there is no data, so RemoveAllTempFiles later tries to delete it as well.
bool TapDetectingImageView::writeApplicationData(const std::optional<std::string>& data, const std::string& fileName) {
  std::erase(m_tempFiles, fileName);
  m_tempFiles.push_back(fileName);
  // With no data nothing is written, and a file already stored under this name is left as it is.
  if (!data) return false;
  return platform::writeFileAtomically(documentsPath(fileName), *data, {.mode = platform::KPrivateFileMode});
}

std::optional<std::string> TapDetectingImageView::applicationDataFromFile(const std::string& fileName) const {
  return platform::readWholeFile(documentsPath(fileName));
}

// The result of std::remove is ignored, so removing a file that was never written passes silently.
void TapDetectingImageView::RemoveFile(const std::string& fileName) { std::remove(documentsPath(fileName).c_str()); }

void TapDetectingImageView::RemoveAllTempFiles() {
  for (const std::string& name : m_tempFiles) RemoveFile(name);
  m_tempFiles.clear();
}

// The "original" and "main" names get no data, so only "blank<n>" can be written here.
void TapDetectingImageView::saveBlankImage() {
  writeApplicationData(std::nullopt, stepFileName("original", m_numberOfFile));
  writeApplicationData(std::nullopt, stepFileName("main", m_numberOfFile));
  std::optional<std::string> pixels;
  const ui::ImagePtr& overlay = m_blankImgView->image();
  if (overlay) {
    const ui::Size size = overlay->size();
    // Drawn at scale 1, one pixel per point, so the byte count matches the point size that
    // stepPicture checks: a 320 x 480 overlay gives 614,400 bytes.
    if (std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(size, 1)) {
      overlay->drawInRect(context->cairo(), {{0, 0}, size});
      const std::shared_ptr<const platform::PlatformImage> picture = context->image()->picture();
      // Widening to size_t before multiplying keeps the product from being computed in int.
      pixels.emplace(size_t(picture->width()) * picture->height() * 4, '\0');
      // The row stride is exactly width * 4, so rows are packed with no padding.
      picture->copyRGBA(reinterpret_cast<uint8_t*>(pixels->data()), picture->width() * 4);
    }
  }
  // Without an overlay or a context, pixels stays empty: the name is registered but nothing is
  // written.
  writeApplicationData(pixels, stepFileName("blank", m_numberOfFile));
}

std::shared_ptr<const platform::PlatformImage> TapDetectingImageView::stepPicture(const std::string& fileName,
                                                                                  ui::Size size) const {
  const std::optional<std::string> data = applicationDataFromFile(fileName);
  // A missing or empty file returns nothing without a log entry; only a length mismatch is logged.
  if (!data || data->empty()) return nullptr;
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  // The files are headerless: only the length tells a file of another size (or a damaged one)
  // from the one expected.
  if (width <= 0 || height <= 0 || data->size() != size_t(width) * size_t(height) * 4) {
    ALGOTEST_LOG_ERROR("Step file %s: %zu bytes, expected %d x %d x 4; not restored", fileName.c_str(), data->size(),
                       width, height);
    return nullptr;
  }
  return platform::PlatformImage::fromRGBA(reinterpret_cast<const uint8_t*>(data->data()), width, height, 0,
                                              platform::ImageOrientation::Up);
}

void TapDetectingImageView::clearLassoLineAfterDelay() {
  // A touch that began during the wait is the lasso's continuation, so nothing is dropped or
  // restored.
  if (m_touchBegan) return;
  m_clearLassoLineHappened = true;
  m_isNearToTheEdge = false;
  m_changesWere = false;
  // A negative step only clears the flags; no files are read.
  if (m_numberOfFile < 0) return;
  if (m_numberOfFile == 0 && m_delegate) m_delegate->setUndoEnabled(false);

  // With no shown image the expected size is zero, so an existing blank file is rejected with a
  // log entry and the overlay is cleared.
  const ui::Size shownSize = image() ? image()->size() : ui::Size{};
  const ui::Size originalSize = m_originalImage ? m_originalImage->size() : ui::Size{};
  // The original and the shown picture change only when a file of the matching size exists;
  // otherwise they stay as they are.
  if (auto original = stepPicture(stepFileName("original", m_numberOfFile), originalSize)) {
    m_originalImage = ui::Image::imageWithPicture(std::move(original), 1);
  }
  if (auto shown = stepPicture(stepFileName("main", m_numberOfFile), shownSize)) {
    setImage(ui::Image::imageWithPicture(std::move(shown), 1));
  }
  auto blank = stepPicture(stepFileName("blank", m_numberOfFile), shownSize);
  // Unlike the two pictures above, the overlay is emptied when its file is missing or does not
  // match the shown image's size.
  m_blankImgView->setImage(blank ? ui::Image::imageWithPicture(std::move(blank), 1) : nullptr);
  // Discards the pending lasso outline, so the next lasso starts a new path.
  m_path.reset();
}
