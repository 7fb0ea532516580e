// Presenting and dismissing the picker screen over a screen.
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"

#include "platform/PhotoAlbums.h"
#include "platform/PhotoLibrary.h"

void PhotoPickerPresentation::presentPhotoPicker(PhotoPickerAnswers answers) {
  std::vector<platform::PhotoAlbum> albums =
      platform::readPhotoAlbums(platform::PhotoLibrary::sharedLibrary().folder(), platform::picturesFolder());
  m_screen.presentViewController(std::make_unique<PhotoPickerViewController>(std::move(albums), std::move(answers), m_runner), true);
}

void PhotoPickerPresentation::dismissPresented(std::function<void()> completion) {
  m_screen.dismissViewController(true, std::move(completion));
}
