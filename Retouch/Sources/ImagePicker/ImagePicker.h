// The presenter that shows the picker for one photo and hands the choice to its client.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "platform/ui/ViewController.h"

// Lives for one request: create, setSourceType, setDelegate, showImagePicker; the client hides and
// releases it once an image opens or before a new request. Main thread only.
class ImagePicker {
 public:
  // Sources of the picker: 0 photo library, 1 camera, 2 saved-photos album.
  static constexpr long long KSourcePhotoLibrary = 0;

  ImagePicker() = default;
  virtual ~ImagePicker() = default;
  ImagePicker(const ImagePicker&) = delete;
  ImagePicker& operator=(const ImagePicker&) = delete;

  void setSourceType(long long sourceType) { m_sourceType = sourceType; }
  long long sourceType() const { return m_sourceType; }
  void setDelegate(ImagePickerDelegate* delegate) { m_delegate = delegate; }
  ImagePickerDelegate* delegate() const { return m_delegate; }

  // Presents the custom gallery over the parent's screen, animated, with the delegate as its
  // client; a parent without a screen for it gets the picker screen.
  virtual void showImagePicker();
  // Takes away the custom gallery, animated, if it still shows; the picker screen is taken away
  // on every answer.
  void hideImagePicker();
  // The gallery while it is presented; not owned (its presenter owns it).
  ui::ViewController* customImagePicker() const;
  // Whether the picker screen is on screen and not yet answered.
  bool isShowingPicker() const { return m_pickerShown; }

  std::unique_ptr<ImageProvider> createImageProviderUsingImageDescription(const ImageDescription& description);

 protected:
  void showDefaultImagePicker();

 private:
  void pickerChose(const std::string& path);
  void pickerCancelled();
  // Takes the picker away, then runs what follows.
  void dismissThen(std::function<void(ImagePickerDelegate&)> then);

  long long m_sourceType = KSourcePhotoLibrary;
  ImagePickerDelegate* m_delegate = nullptr;
  PhotoPickerParent* m_parent = nullptr;
  bool m_pickerShown = false;
  // The gallery may close itself (back on its album list): its lifetime tells whether it is still there.
  ui::ViewController* m_customImagePicker = nullptr;
  std::weak_ptr<const void> m_customImagePickerLifetime;
};

// The presenter the application makes: it always shows the picker screen.
class MendoraImagePicker : public ImagePicker {
 public:
  void showImagePicker() override { showDefaultImagePicker(); }
};
