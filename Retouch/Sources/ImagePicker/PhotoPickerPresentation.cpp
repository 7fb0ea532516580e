// Presenting and dismissing the picker screen over a screen.
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"

#include "platform/PhotoAlbums.h"
#include "platform/PhotoLibrary.h"

void PhotoPickerPresentation::presentPhotoPicker(PhotoPickerAnswers answers) {
  const std::string library = platform::PhotoLibrary::sharedLibrary().folder();
  const std::string pictures = platform::picturesFolder();
  auto picker = std::make_unique<PhotoPickerViewController>(platform::readPhotoAlbums(library, pictures),
                                                            std::move(answers), m_runner);
  // Photos copied in while the picker is open show up; so does a new album folder.
  std::vector<std::string> folders = platform::albumFolders(library, pictures);
  folders.insert(folders.begin(), {library, pictures});
  picker->watchFolders(folders, [library, pictures] { return platform::readPhotoAlbums(library, pictures); });
  m_screen.presentViewController(std::move(picker), true);
}

void PhotoPickerPresentation::dismissPresented(std::function<void()> completion) {
  m_screen.dismissViewController(true, std::move(completion));
}
