// The program's openings of a file it is handed: where the person is taken when one is cancelled.
#include "MendoraAppTest.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/Bundle.h"
#include "platform/TestMarkers.h"
#include "platform/ui/Button.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/HeldScope.h"
#include "tests/support/TestJpeg.h"

namespace application_test {
namespace {

class ProgramOpening : public MendoraAppTest {
 protected:
  void SetUp() override {
    MendoraAppTest::SetUp();
    platform::setTestMarkerObserver([this](const std::string& marker) {
      const std::lock_guard lock(m_markersMutex);
      m_markers.push_back(marker);
    });
  }
  void TearDown() override {
    MendoraAppTest::TearDown();
    platform::setTestMarkerObserver(nullptr);
  }

  bool markerSeen(const std::string& marker) {
    const std::lock_guard lock(m_markersMutex);
    return std::find(m_markers.begin(), m_markers.end(), marker) != m_markers.end();
  }

  // The Cancel of the wait on screen, or null while none shows.
  ui::Button* waitCancel() const {
    const std::string title = platform::Bundle::mainBundle().localizedString("Cancel");
    std::vector<ui::View*> views{&navigation().view()};
    while (!views.empty()) {
      ui::View* view = views.back();
      views.pop_back();
      if (view->isHidden()) continue;
      auto* button = dynamic_cast<ui::Button*>(view);
      if (button != nullptr && button->currentTitle() == title) return button;
      for (const auto& subview : view->subviews()) views.push_back(subview.get());
    }
    return nullptr;
  }

  // A photo that takes long enough to read for a Cancel to come first: a small JPEG at the head
  // of 64 MiB.
  std::string largePhoto(const std::string& name) const {
    const std::string path = folder.file(name);
    EXPECT_TRUE(testsupport::writeSmoothJpeg(path, 256, 192));
    std::filesystem::resize_file(path, uintmax_t{64} << 20);
    return path;
  }

 private:
  std::mutex m_markersMutex;
  std::vector<std::string> m_markers;
};

// Home with a photo open, then a file handed over as a later start or the command line hands it:
// a Cancel in the opening's wait takes the person back to the start screen they were on, with the
// photo kept for Continue.
TEST_F(ProgramOpening, AHandedOverFileCancelledOverTheStartScreenGoesBackToIt) {
  launchAndStart(writePhoto("open.jpg"));
  ASSERT_TRUE(pumpUntil([this] { return screen().getImageWasOpened() && screen().isAppeared(); }));
  ASSERT_TRUE(pumpUntilIdle());
  navigation().popToViewController(manager().firstViewController(), false);
  const std::shared_ptr<ImageProvider> open = screen().imageProvider();
  ASSERT_NE(open, nullptr);

  {
    // The opening's read waits for the view's scope, so that the Cancel comes before it.
    testsupport::HeldScope heldScope(*screen().retouchView());
    ASSERT_TRUE(delegate->handleOpenURL(largePhoto("large.jpg")));
    EXPECT_EQ(navigation().topViewController(), &screen()) << "the opening shows on the editing screen";
    ui::Button* cancel = waitCancel();
    ASSERT_NE(cancel, nullptr) << "the opening's wait offers no Cancel";
    const ui::Point centre{cancel->bounds().size.width / 2, cancel->bounds().size.height / 2};
    testsupport::touchControl(*cancel, ui::TouchPhase::Began, centre);
    testsupport::touchControl(*cancel, ui::TouchPhase::Ended, centre);
  }
  ASSERT_TRUE(pumpUntil([this] { return markerSeen("opening cancelled"); }));
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(navigation().topViewController(), manager().firstViewController()) << "the start screen came back";
  EXPECT_EQ(presentedAlert(), "");
  EXPECT_EQ(screen().imageProvider(), open) << "the open photo is kept for Continue";
  EXPECT_EQ(waitCancel(), nullptr);
}

}  // namespace
}  // namespace application_test
