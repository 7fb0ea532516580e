// Showing the custom gallery or the picker screen, and turning the picker screen's answer into a
// description, a cancel or an error.
#include "Retouch/Sources/ImagePicker/ImagePicker.h"

#include <filesystem>

#include "Retouch/ImagePicker/CustomImagePicker/MendoraCustomImagePickerNavigationController.h"
#include "algotest/algotest/algotest_log.h"

void ImagePicker::showImagePicker() {
  // Without a delegate there is neither a parent to present over nor a client to answer, so
  // nothing is shown.
  if (!m_delegate) {
    ALGOTEST_LOG_ERROR("Image picker not shown: it has no delegate");
    return;
  }
  ui::ViewController* presenter = m_delegate->getParentViewController().galleryPresenter();
  // A parent whose galleryPresenter gives null, as the default does, gets the picker screen
  // instead.
  if (!presenter) {
    showDefaultImagePicker();
    return;
  }
  // The gallery answers the client itself; the client hides it once the picked image opened.
  auto gallery = std::make_unique<MendoraCustomImagePickerNavigationController>();
  gallery->setImagePickerDelegate(m_delegate);
  // The raw pointer and its lifetime token are taken before ownership moves to the presenter on
  // the next line.
  m_customImagePicker = gallery.get();
  m_customImagePickerLifetime = gallery->lifetime();
  presenter->presentViewController(std::move(gallery), true);
}

ui::ViewController* ImagePicker::customImagePicker() const {
  // An expired token means the gallery closed itself, so the stale pointer is never handed out.
  return m_customImagePickerLifetime.expired() ? nullptr : m_customImagePicker;
}

void ImagePicker::hideImagePicker() {
  ui::ViewController* gallery = customImagePicker();
  // Only a gallery still presented is dismissed; both fields are cleared either way, so a second
  // call does nothing.
  if (gallery && gallery->presentingViewController()) gallery->dismissViewController(true);
  m_customImagePicker = nullptr;
  m_customImagePickerLifetime.reset();
}

void ImagePicker::showDefaultImagePicker() {
  if (!m_delegate) {
    ALGOTEST_LOG_ERROR("Image picker not shown: it has no delegate");
    return;
  }
  // The parent is remembered so dismissThen can take the picker away once it answers.
  m_parent = &m_delegate->getParentViewController();
  m_pickerShown = true;
  // Both callbacks capture this, so the picker must outlive the screen's answer.
  m_parent->presentPhotoPicker({[this](const std::string& path) { pickerChose(path); }, [this] { pickerCancelled(); }});
}

void ImagePicker::pickerChose(const std::string& path) {
  // An answer that arrives when no picker screen is shown, such as one after an earlier answer, is
  // ignored.
  if (!m_pickerShown) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    // The photo went away between listing and choosing: like an asset the library cannot find.
    ALGOTEST_LOG_ERROR("Picked photo not found: %s", path.c_str());
    dismissThen([](ImagePickerDelegate& delegate) { delegate.imageLoadingError(0, std::nullopt); });
    return;
  }
  ImageDescription description;
  description.source = ImageDescription::KFromPhotosLibrary;
  description.fullSizeImagePath = path;
  // The file path also serves as the asset's identifier.
  description.assetLocalIdentifier = path;
  dismissThen([description](ImagePickerDelegate& delegate) { delegate.openImageUsingImageDescription(description); });
}

void ImagePicker::pickerCancelled() {
  if (!m_pickerShown) return;
  dismissThen([](ImagePickerDelegate& delegate) { delegate.imageSelectionCanceled(); });
}

void ImagePicker::dismissThen(std::function<void(ImagePickerDelegate&)> then) {
  // The flag and the parent are cleared before the dismissal starts, so an answer arriving during
  // the animation is ignored.
  m_pickerShown = false;
  PhotoPickerParent* parent = m_parent;
  m_parent = nullptr;
  parent->dismissPresented([this, then = std::move(then)] {
    // The delegate is read when the dismissal completes, so a delegate cleared in the meantime
    // gets no call.
    if (m_delegate) then(*m_delegate);
  });
}

std::unique_ptr<ImageProvider> ImagePicker::createImageProviderUsingImageDescription(const ImageDescription& description) {
  ImageProviderCreator creator;
  return creator.createImageProvider(description);
}
