// The picker presenter's paths: a photo chosen, the picker closed, a photo that went away.
#include "Retouch/Sources/ImagePicker/ImagePicker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Records what it is asked to present; a dismissal completes only when the test says so.
class ParentScreen : public PhotoPickerParent {
 public:
  // Counts each presentation and keeps the answers, so a test can call chosen or cancelled the way
  // the picker screen would.
  void presentPhotoPicker(PhotoPickerAnswers given) override {
    ++presented;
    answers = std::move(given);
  }
  // Holds the completion instead of running it, so the tests can check that nothing reaches the
  // client while the picker is still going away.
  void dismissPresented(std::function<void()> completion) override {
    ++dismissals;
    pendingDismissal = std::move(completion);
  }
  // Moves the completion out and clears the slot before calling it, so a completion that starts a
  // new dismissal stores its own without having it wiped afterwards; with no dismissal pending,
  // the empty std::function throws std::bad_function_call.
  void completeDismissal() {
    auto completion = std::move(pendingDismissal);
    pendingDismissal = nullptr;
    completion();
  }

  int presented = 0;
  int dismissals = 0;
  PhotoPickerAnswers answers;
  std::function<void()> pendingDismissal;
};

// Turns each delegate callback into a description or a string, so a test compares every report and
// its count in one assertion; it owns the ParentScreen it hands to the picker.
class RecordingClient : public ImagePickerDelegate {
 public:
  PhotoPickerParent& getParentViewController() override { return parent; }
  void openImageUsingImageDescription(const ImageDescription& description) override { descriptions.push_back(description); }
  void imageSelectionCanceled() override { events.push_back("cancelled"); }
  // An error shows as "error <code>", plus " with info" when userInfo is set, so "error 0" means
  // code 0 with no info.
  void imageLoadingError(int code, const std::optional<platform::PropertyList>& userInfo) override {
    events.push_back("error " + std::to_string(code) + (userInfo ? " with info" : ""));
  }
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider>) override { events.push_back("provider"); }
  bool isThereAlreadyOpenedImage() const override { return false; }

  ParentScreen parent;
  std::vector<ImageDescription> descriptions;
  std::vector<std::string> events;
};

// Members are destroyed in reverse order, so the picker goes before the client it holds a pointer
// to.
class ImagePickerTest : public testing::Test {
 protected:
  // The source type and delegate are set before showImagePicker, which presents through the
  // delegate's parent.
  void show() {
    picker.setSourceType(ImagePicker::KSourcePhotoLibrary);
    picker.setDelegate(&client);
    picker.showImagePicker();
  }
  testsupport::TemporaryFolder folder;
  RecordingClient client;
  MendoraImagePicker picker;
};

TEST_F(ImagePickerTest, AChosenPhotoReachesTheClientOnceAfterThePickerIsGone) {
  const std::string photo = folder.file("IMG_0001.jpg");
  // Four bytes of text are enough here: the description is made from the path without decoding the
  // file.
  std::ofstream(photo) << "jpeg";
  show();
  ASSERT_EQ(client.parent.presented, 1);
  EXPECT_TRUE(picker.isShowingPicker());

  client.parent.answers.chosen(photo);
  EXPECT_EQ(client.parent.dismissals, 1);
  EXPECT_TRUE(client.descriptions.empty()) << "nothing before the dismissal completes";
  EXPECT_FALSE(picker.isShowingPicker());
  // Both answers come after the first one, while its dismissal is still pending.
  client.parent.answers.chosen(photo);
  client.parent.answers.cancelled();
  EXPECT_EQ(client.parent.dismissals, 1) << "later answers of the same picker are ignored";

  client.parent.completeDismissal();
  ASSERT_EQ(client.descriptions.size(), 1u);
  EXPECT_EQ(client.descriptions[0].source, ImageDescription::KFromPhotosLibrary);
  EXPECT_EQ(client.descriptions[0].fullSizeImagePath, photo);
  // The path also serves as the asset identifier.
  EXPECT_EQ(client.descriptions[0].assetLocalIdentifier, photo);
  EXPECT_TRUE(client.events.empty());
}

TEST_F(ImagePickerTest, ClosingWithoutAChoiceCancelsOnceAfterTheDismissal) {
  show();
  client.parent.answers.cancelled();
  EXPECT_TRUE(client.events.empty());
  client.parent.completeDismissal();
  EXPECT_EQ(client.events, (std::vector<std::string>{"cancelled"}));
  EXPECT_TRUE(client.descriptions.empty());
  // Hiding after the picker went away does nothing.
  picker.hideImagePicker();
  EXPECT_EQ(client.parent.dismissals, 1);
}

TEST_F(ImagePickerTest, APhotoThatWentAwayIsReportedAsALoadingErrorWithoutInfo) {
  show();
  // The file is named but never written.
  client.parent.answers.chosen(folder.file("gone.jpg"));
  client.parent.completeDismissal();
  EXPECT_EQ(client.events, (std::vector<std::string>{"error 0"}));
  EXPECT_TRUE(client.descriptions.empty());

  // A folder is not a photo either.
  RecordingClient other;
  // A second picker with its own client, shown without setSourceType, is handed a directory path.
  MendoraImagePicker second;
  second.setDelegate(&other);
  second.showImagePicker();
  other.parent.answers.chosen(folder.path().string());
  other.parent.completeDismissal();
  EXPECT_EQ(other.events, (std::vector<std::string>{"error 0"}));
}

TEST_F(ImagePickerTest, TheDescriptionOfAChosenPhotoMakesAProviderOfThatPhoto) {
  // 5 × 3 pixels at 4 bytes each gives 60 bytes, all set to 200.
  const std::vector<uint8_t> pixels(5 * 3 * 4, 200);
  const std::vector<uint8_t> png =
      platform::PlatformImage::fromRGBA(pixels.data(), 5, 3, 0, platform::ImageOrientation::Up)->encodePNG();
  const std::string photo = folder.file("IMG_0002.png");
  std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  show();
  client.parent.answers.chosen(photo);
  client.parent.completeDismissal();
  ASSERT_EQ(client.descriptions.size(), 1u);
  // The provider reads the file named in the description, so its size is the PNG's 5 × 3.
  const std::unique_ptr<ImageProvider> provider = picker.createImageProviderUsingImageDescription(client.descriptions[0]);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->originalSize().width, 5);
  EXPECT_EQ(provider->originalSize().height, 3);
}

}  // namespace
