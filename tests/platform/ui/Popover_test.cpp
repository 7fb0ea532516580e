// Popovers: the side a popover takes beside its anchor and its arrow, an action sheet shown as a
// popover, a touch outside closing it once, and a resize moving it to the delegate's new anchor or
// beside an anchor its screen moves.
#include "ApplicationFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TransitionCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Rect;

TEST(Popover, TakesTheFirstPermittedSideWhereItFitsAndPointsAtTheAnchor) {
  const Rect area{0, 0, 1024, 768};
  const unsigned any = ui::kPopoverArrowDirectionAny;
  struct Case {
    const char* what;
    Rect anchor;
    ui::Size content;
    unsigned permitted;
    ui::PopoverArrowDirection direction;
    Rect frame;
    ui::Point tip;
  };
  const Case cases[] = {
      {"below, pushed in from the left edge", {100, 50, 80, 40}, {320, 200}, any, ui::kPopoverArrowDirectionUp,
       {10, 103, 320, 200}, {140, 90}},
      {"no room below: above", {500, 700, 40, 40}, {320, 200}, any, ui::kPopoverArrowDirectionDown,
       {360, 487, 320, 200}, {520, 700}},
      {"only to the right", {100, 300, 40, 40}, {320, 200}, ui::kPopoverArrowDirectionLeft,
       ui::kPopoverArrowDirectionLeft, {153, 220, 320, 200}, {140, 320}},
      {"at the right edge: the tip clear of the corner", {1000, 50, 20, 20}, {320, 200}, any,
       ui::kPopoverArrowDirectionUp, {694, 83, 320, 200}, {988, 70}},
      {"too big: the roomier side, shrunk", {300, 100, 40, 40}, {2000, 2000},
       ui::kPopoverArrowDirectionUp | ui::kPopoverArrowDirectionDown, ui::kPopoverArrowDirectionUp,
       {10, 153, 1004, 605}, {320, 140}},
      {"no direction permitted counts as any", {100, 50, 80, 40}, {320, 200}, 0, ui::kPopoverArrowDirectionUp,
       {10, 103, 320, 200}, {140, 90}},
  };
  for (const Case& c : cases) {
    const ui::PopoverPlacement placement = ui::placePopover(area, c.anchor, c.content, c.permitted);
    EXPECT_EQ(placement.arrowDirection, c.direction) << c.what;
    EXPECT_EQ(placement.frame, c.frame) << c.what;
    EXPECT_EQ(placement.arrowTip, c.tip) << c.what;
  }
}

class PopoverPresentation : public uitest::ApplicationTest, public ui::PopoverPresentationDelegate {
 protected:
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({1024, 768});
    presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
    presenter->view().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    auto anchor = std::make_unique<ui::View>(Rect{400, 20, 60, 40});
    undoButton = presenter->view().addSubview(std::move(anchor));
  }
  void TearDown() override { application.reset(); }

  void popoverWillRepositionToRect(Rect& rect, ui::View*& view) override {
    log.push_back("reposition");
    rect = {0, 0, 30, 30};
    view = &presenter->view();
  }
  void popoverDidDismiss() override { log.push_back("dismissed by touch"); }

  // An action sheet anchored below the button, as a long press on it shows.
  ui::AlertController* presentSheet() {
    auto sheet = std::make_unique<ui::AlertController>("", "", ui::AlertControllerStyle::ActionSheet);
    sheet->addAction({"Revert to Original", ui::AlertActionStyle::Destructive, [this] { log.push_back("revert"); }});
    sheet->addAction({"Cancel", ui::AlertActionStyle::Cancel, nullptr});
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    sheet->popoverAnchor() = {undoButton, undoButton->bounds(), ui::kPopoverArrowDirectionUp, this};
    ui::AlertController* shown = sheet.get();
    presenter->presentViewController(std::move(sheet), true);
    advance(1.0);
    return shown;
  }
  void advance(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
  }
  void tap(const ui::Point& point) {
    window->touchDispatcher().touchBegan(0, point, clock.now());
    window->touchDispatcher().touchEnded(0, point, clock.now() + 0.05);
  }

  ui::Window* window = nullptr;
  ui::ViewController* presenter = nullptr;
  ui::View* undoButton = nullptr;
  std::vector<std::string> log;
};

TEST_F(PopoverPresentation, AnActionSheetHangsBelowItsAnchorAndItsButtonsWork) {
  ui::AlertController* sheet = presentSheet();
  const Rect frame = sheet->view().frame();
  EXPECT_EQ(frame.size, sheet->preferredContentSize());
  EXPECT_DOUBLE_EQ(frame.minY(), 60 + ui::kPopoverArrowHeight);
  EXPECT_DOUBLE_EQ(frame.midX(), 430);
  EXPECT_TRUE(presenter->isAppeared()) << "the presenter stays on screen";

  window->render();
  const std::shared_ptr<platform::PlatformImage> pixels = window->readPixels();
  pixels->writePNG(outputPath("popover.png"));
  EXPECT_EQ(pixels->pixel(430, 60 + 9)[0], 248) << "the arrow in the sheet's colour below the button";
  EXPECT_LT(pixels->pixel(430 - 12, 60 + 2)[0], 40) << "the presenter's dark view beside the tip";

  // The sheet has no title: its first action, of two, reaches its top.
  EXPECT_DOUBLE_EQ(frame.size.height, 2 * ui::AlertController::kButtonHeight);
  tap({frame.midX(), frame.minY() + 10});
  advance(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"revert"});
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(PopoverPresentation, ATouchOutsideClosesItOnceAndTellsTheDelegateAfterTheDismissal) {
  presentSheet();
  tap({900, 700});
  tap({900, 700});  // during the fade
  EXPECT_TRUE(log.empty()) << "not before the dismissal is over";
  advance(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"dismissed by touch"});
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(presenter->view().subviews().size(), 1u);
  EXPECT_EQ(window->rootView().subviews().size(), 1u) << "the popover's host is gone";
}

TEST_F(PopoverPresentation, AResizeAsksTheDelegateForTheAnchorAndMovesThePopover) {
  ui::AlertController* sheet = presentSheet();
  window->setSize({768, 1024});
  window->render();
  EXPECT_EQ(log, std::vector<std::string>{"reposition"});
  EXPECT_DOUBLE_EQ(sheet->view().frame().minY(), 30 + ui::kPopoverArrowHeight);
  EXPECT_DOUBLE_EQ(sheet->view().frame().minX(), ui::kPopoverScreenMargin);
}

// A bar that centres its button a third of the way across whenever it lays out, a fifth of its
// width wide.
class PopoverThirdBar : public ui::View {
 public:
  PopoverThirdBar() : ui::View(Rect{0, 0, 1024, 44}) { button = addSubview(std::make_unique<ui::View>(Rect{0, 20, 60, 40})); }
  void layoutSubviews() override {
    const double width = bounds().size.width;
    button->setFrame({width / 3 - width / 10, 20, width / 5, 40});
  }
  ui::View* button;
};

// A screen that gives its bar the new window's width alongside the transition, as the editing
// screen does; the bar then places its button in its own layout.
class PopoverBarScreen : public ui::ViewController {
 public:
  void viewDidLoad() override {
    bar = static_cast<PopoverThirdBar*>(view().addSubview(std::make_unique<PopoverThirdBar>()));
    bar->layoutIfNeeded();
  }
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override {
    coordinator.animateAlongsideTransition(
        [this, size](const ui::TransitionCoordinator&) { bar->setFrame({0, 0, size.width, 44}); });
  }
  PopoverThirdBar* bar = nullptr;
};

// The popover points at its whole button (an empty source rectangle) where the screen puts it for
// each new size, not where the button stood while the window took the size, nor at its old bounds.
TEST_F(PopoverPresentation, AResizeKeepsItBesideAnAnchorTheScreenMovesAlongsideTheTransition) {
  auto screen = std::make_unique<PopoverBarScreen>();
  PopoverBarScreen* shown = screen.get();
  window->setRootViewController(std::move(screen));
  auto sheet = std::make_unique<ui::AlertController>("", "", ui::AlertControllerStyle::ActionSheet);
  sheet->addAction({"Revert to Original", ui::AlertActionStyle::Destructive, nullptr});
  sheet->addAction({"Cancel", ui::AlertActionStyle::Cancel, nullptr});
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
  ui::View* button = shown->bar->button;
  sheet->popoverAnchor() = {button, {}, ui::kPopoverArrowDirectionUp, nullptr};
  ui::AlertController* popover = sheet.get();
  shown->presentViewController(std::move(sheet), false);
  for (const ui::Size size : {ui::Size{800, 600}, ui::Size{1280, 900}, ui::Size{600, 860}}) {
    SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
    window->setSize(size);
    advance(1.0);
    const auto* host = dynamic_cast<const ui::PopoverHostView*>(popover->view().superview());
    ASSERT_NE(host, nullptr);
    EXPECT_NEAR(host->placement().arrowTip.x, size.width / 3, 1e-6) << "the arrow points at the button";
    EXPECT_NEAR(popover->view().frame().midX(), size.width / 3, 1e-6);
    EXPECT_DOUBLE_EQ(popover->view().frame().minY(), 60 + ui::kPopoverArrowHeight);
  }
}

}  // namespace
