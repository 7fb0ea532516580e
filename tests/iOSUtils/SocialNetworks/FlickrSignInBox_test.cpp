// The photo service's sign-in box: where it goes on each device class, its growing in, and that it
// takes its views away.
#include "iOSUtils/SocialNetworks/FlickrSignInBox.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

// A screen of 1024 x 768 with the host's view three levels down, offset so that a centre in the
// wrong coordinates shows.
struct FlickrSignInBoxScreen {
  FlickrSignInBoxScreen() {
    root = std::make_unique<ui::View>(ui::Rect{0, 0, 1024, 768});
    ui::View* level = root->addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 1024, 768}));
    level = level->addSubview(std::make_unique<ui::View>(ui::Rect{0, 20, 1024, 748}));
    host = level->addSubview(std::make_unique<ui::View>(ui::Rect{100, 0, 924, 748}));
  }
  ui::View& screen() const { return *root; }

  std::unique_ptr<ui::View> root;
  ui::View* host = nullptr;
};

TEST(FlickrSignInBox, TabletBoxIsCentredOnTheHostOverADimmingLayer) {
  testsupport::VirtualMainRunLoop main;
  FlickrSignInBoxScreen screen;
  int closes = 0;
  auto box = std::make_unique<FlickrSignInBox>(*screen.host, true, [&closes] { ++closes; });
  ASSERT_NE(box->loginView(), nullptr);
  ASSERT_NE(box->disabledView(), nullptr);
  EXPECT_EQ(box->loginView()->superview(), &screen.screen()) << "the host's third ancestor";
  EXPECT_EQ(box->disabledView()->superview(), screen.host);
  EXPECT_EQ(box->disabledView()->frame(), screen.screen().frame());
  // The host's centre (562, 394 on the screen) is the box's.
  EXPECT_EQ(box->loginView()->bounds().size, (ui::Size{FlickrSignInBox::KTabletWidth, FlickrSignInBox::KTabletHeight}));
  EXPECT_EQ(box->loginView()->center(), (ui::Point{562, 394}));
  EXPECT_EQ(box->closeButton()->frame(), (ui::Rect{490 - 32, -5, 32, 32}));
  EXPECT_EQ(box->pageLine()->frame(), (ui::Rect{5, 25, 480, 620}));

  // It grows in from a point.
  const ui::Layer& layer = box->loginView()->layer();
  EXPECT_NEAR(layer.presentation(main.clock.now()).transform.a, 0.001, 1e-6);
  main.advance(FlickrSignInBox::KGrowDuration / 2);
  // Easing in, it has grown less than halfway at half time.
  EXPECT_LT(layer.presentation(main.clock.now()).transform.a, 0.5);
  main.advanceByFrames(FlickrSignInBox::KGrowDuration);
  EXPECT_EQ(layer.presentation(main.clock.now()).transform, platform::AffineTransform::identity());

  box->closeButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(closes, 1);
  box.reset();
  EXPECT_TRUE(screen.screen().subviews().size() == 1 && screen.host->subviews().empty());
}

TEST(FlickrSignInBox, PhoneBoxCoversTheScreenWithoutDimming) {
  testsupport::VirtualMainRunLoop main;
  FlickrSignInBoxScreen screen;
  FlickrSignInBox box(*screen.host, false, [] {});
  ASSERT_NE(box.loginView(), nullptr);
  EXPECT_EQ(box.disabledView(), nullptr);
  EXPECT_EQ(box.loginView()->frame(), screen.screen().frame());
  EXPECT_EQ(box.loginView()->autoresizingMask(), ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
}

TEST(FlickrSignInBox, HostWithFewerAncestorsGetsTheBoxInTheHighest) {
  testsupport::VirtualMainRunLoop main;
  ui::View root(ui::Rect{0, 0, 320, 480});
  ui::View* host = root.addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480}));
  {
    FlickrSignInBox box(*host, false, [] {});
    EXPECT_EQ(box.loginView()->superview(), &root);
  }
  EXPECT_EQ(root.subviews().size(), 1u);
  // A box whose views the tree destroyed first leaves them alone.
  auto lone = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 480});
  auto box = std::make_unique<FlickrSignInBox>(*lone->addSubview(std::make_unique<ui::View>()), true, [] {});
  lone.reset();
  EXPECT_EQ(box->loginView(), nullptr);
  box.reset();
}

}  // namespace
