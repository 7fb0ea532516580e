// The picker presenter's base class presents the gallery over its client's screen, and its subclass
// keeps showing the picker screen.
#include "Retouch/Sources/ImagePicker/ImagePicker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"
#include "Retouch/ImagePicker/CustomImagePicker/MendoraCustomImagePickerNavigationController.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// A screen the gallery goes over; the picker screen is only counted.
class CustomImagePickerPresenterParent final : public PhotoPickerParent {
 public:
  // Counts each time the picker screen is presented; the answers argument is not used.
  void presentPhotoPicker(PhotoPickerAnswers) override { ++pickerScreens; }
  // Calls the completion at once, so dismissing finishes synchronously.
  void dismissPresented(std::function<void()> completion) override { completion(); }
  // Returns no screen while offersScreen is false, which makes the base picker fall back to its
  // picker screen.
  ui::ViewController* galleryPresenter() override { return offersScreen ? &screen : nullptr; }

  ui::ViewController screen;
  bool offersScreen = true;
  int pickerScreens = 0;
};

class CustomImagePickerPresenterClient final : public ImagePickerDelegate {
 public:
  PhotoPickerParent& getParentViewController() override { return parent; }
  void openImageUsingImageDescription(const ImageDescription&) override { ++answers; }
  void imageSelectionCanceled() override { ++answers; }
  void imageLoadingError(int, const std::optional<platform::PropertyList>&) override { ++answers; }
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider>) override { ++answers; }
  bool isThereAlreadyOpenedImage() const override { return false; }

  // The parent that getParentViewController hands to the picker.
  CustomImagePickerPresenterParent parent;
  // Counts every answer of any kind the picker gives the client.
  int answers = 0;
};

class CustomImagePickerPresenterTest : public ::testing::Test {
 protected:
  // The user's pictures are the test's own, empty.
  CustomImagePickerPresenterTest() : m_savedPictures(std::getenv("XDG_PICTURES_DIR") ? std::getenv("XDG_PICTURES_DIR") : "") {
    // Points the pictures directory at the test's empty temporary folder; the 1 overwrites any
    // earlier value.
    setenv("XDG_PICTURES_DIR", m_pictures.path().c_str(), 1);
    // Gives the host screen the tablet's size before the gallery is presented over it.
    client.parent.screen.view().setFrame({{0, 0}, {1024, 768}});
  }
  ~CustomImagePickerPresenterTest() override {
    // Waits for queued loading work first, so none of it runs after the temporary folder is
    // removed.
    LoadImageQueue::getLoadImageQueue().waitUntilAllOperationsAreFinished();
    // A variable that was unset, or set to an empty string, ends up unset.
    if (m_savedPictures.empty()) {
      unsetenv("XDG_PICTURES_DIR");
    } else {
      setenv("XDG_PICTURES_DIR", m_savedPictures.c_str(), 1);
    }
  }
  void show(ImagePicker& picker) {
    picker.setDelegate(&client);
    picker.showImagePicker();
    // Advances virtual time so the presentation finishes before the test looks.
    mainLoop.advanceByFrames(1.0);
  }

  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 1)};
  testsupport::VirtualMainRunLoop mainLoop;
  CustomImagePickerPresenterClient client;

 private:
  testsupport::TemporaryFolder m_pictures;
  std::string m_savedPictures;
};

TEST_F(CustomImagePickerPresenterTest, TheBaseShowsTheGalleryForItsClientAndHidesIt) {
  ImagePicker picker;
  show(picker);
  // The base picker presents its gallery on the screen the parent offers.
  auto* gallery = dynamic_cast<MendoraCustomImagePickerNavigationController*>(client.parent.screen.presentedViewController());
  ASSERT_TRUE(gallery);
  EXPECT_EQ(picker.customImagePicker(), gallery);
  EXPECT_EQ(gallery->imagePickerDelegate(), &client);
  // No picker screen was shown, because the gallery took its place.
  EXPECT_EQ(client.parent.pickerScreens, 0);

  picker.hideImagePicker();
  mainLoop.advanceByFrames(1.0);
  EXPECT_EQ(client.parent.screen.presentedViewController(), nullptr);
  EXPECT_EQ(picker.customImagePicker(), nullptr);
  // Hiding the picker gives the client no answer.
  EXPECT_EQ(client.answers, 0);
}

TEST_F(CustomImagePickerPresenterTest, AGalleryThatClosedItselfIsNotHiddenAgain) {
  ImagePicker picker;
  show(picker);
  ASSERT_TRUE(picker.customImagePicker());
  // Going back on the gallery's first screen closes it, and the picker then forgets it.
  static_cast<CustomImagePickerNavigationController*>(picker.customImagePicker())->popViewController();
  mainLoop.advanceByFrames(1.0);
  EXPECT_EQ(picker.customImagePicker(), nullptr);

  // Another screen presented since must stay.
  client.parent.screen.presentViewController(std::make_unique<ui::ViewController>(), false);
  picker.hideImagePicker();
  mainLoop.advanceByFrames(1.0);
  // The later screen is still presented, so hiding touched only the picker's own gallery.
  EXPECT_NE(client.parent.screen.presentedViewController(), nullptr);
  EXPECT_EQ(client.answers, 0);
}

TEST_F(CustomImagePickerPresenterTest, ThePickerScreenShowsWhereNoGalleryCanAndAlwaysInTheSubclass) {
  // With no screen offered, the base picker shows the picker screen instead of a gallery.
  client.parent.offersScreen = false;
  ImagePicker base;
  show(base);
  EXPECT_EQ(client.parent.pickerScreens, 1);

  client.parent.offersScreen = true;
  // The subclass shows the picker screen even when a screen is offered, and presents nothing on
  // it.
  MendoraImagePicker program;
  show(program);
  EXPECT_EQ(client.parent.pickerScreens, 2);
  EXPECT_EQ(client.parent.screen.presentedViewController(), nullptr);
}

}  // namespace
