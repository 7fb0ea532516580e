// What the image picker asks of its client, and of the screen that shows the picker.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "iOSUtils/ImageProvider/ImageProviderCreator.h"
#include "platform/PropertyList.h"

namespace ui {
class ViewController;
}

// The picker screen's answers: the path of the chosen photo, or a close without a choice.
struct PhotoPickerAnswers {
  std::function<void(const std::string& path)> chosen;
  std::function<void()> cancelled;
};

// The screen that presents the picker over itself and takes it away again.
class PhotoPickerParent {
 public:
  virtual ~PhotoPickerParent() = default;
  // Shows the photo picker; it answers once through the answers.
  virtual void presentPhotoPicker(PhotoPickerAnswers answers) = 0;
  // Takes away what this screen presents, then calls completion.
  virtual void dismissPresented(std::function<void()> completion) = 0;
  // The screen a gallery of the presenter's own is presented over; none where only the picker
  // screen can show.
  virtual ui::ViewController* galleryPresenter() { return nullptr; }
};

// The client of a picker: it receives the picked photo's description, a cancel or an error.
class ImagePickerDelegate {
 public:
  virtual ~ImagePickerDelegate() = default;
  virtual PhotoPickerParent& getParentViewController() = 0;
  virtual void openImageUsingImageDescription(const ImageDescription& description) = 0;
  virtual void imageSelectionCanceled() = 0;
  // code is 0 here; userInfo tells why when the platform said so.
  virtual void imageLoadingError(int code, const std::optional<platform::PropertyList>& userInfo) = 0;
  virtual void openImageUsingImageProvider(std::unique_ptr<ImageProvider> provider) = 0;
  virtual bool isThereAlreadyOpenedImage() const = 0;
};
