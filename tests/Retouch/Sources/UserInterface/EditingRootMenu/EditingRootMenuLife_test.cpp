// A root menu that goes before the process: nothing it scheduled or observed reaches it afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/View.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

class EditingRootMenuLifeScreen : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

TEST(EditingRootMenuLife, ADestroyedRootMenuHearsNoNotificationAndRunsNoSettlingStep) {
  testsupport::VirtualMainRunLoop mainLoop;
  EditingRootMenuLifeScreen screen;
  ui::View rootView(ui::Rect(0, 0, 1024, 768));
  auto rootMenu = std::make_unique<EditingRootMenu>();
  rootMenu->initRootMenuWithView(rootView, screen);
  rootMenu->onCancelButtonPressed();
  ASSERT_TRUE(rootMenu->isApplyCancelSettling());
  rootMenu.reset();

  // Under the address sanitizer either would be a use of the freed root menu.
  platform::NotificationCenter::defaultCenter().post(EditingRootMenu::KOpenedNewImageFromCameraGalleryNotification);
  mainLoop.advance(EditingRootMenu::KApplyCancelSettleDelay + 0.1);
}

}  // namespace
