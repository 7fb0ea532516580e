// View controllers in a window: appearance callbacks in their order for pushes, pops and modal
// presentations, animated on the virtual clock, popped controllers destroyed after their slide (or kept by a keeper);
// the bar's title views, item arrays with spaces, custom views and its translucent look; memory warnings.
#include "ApplicationFixture.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::NavigationController;
using ui::ViewController;

// Each controller writes its name and the callback it receives into a log shared with the fixture,
// including its own destruction. This log order is what the tests compare, and the referenced log
// has to outlive every controller.
class RecordingController : public ViewController {
 public:
  RecordingController(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {
    setTitle(m_name);
  }
  ~RecordingController() override { m_log.push_back(m_name + " destroyed"); }

  void viewDidLoad() override { m_log.push_back(m_name + " load"); }
  void viewWillAppear(bool) override { m_log.push_back(m_name + " will appear"); }
  void viewDidAppear(bool) override { m_log.push_back(m_name + " did appear"); }
  void viewWillDisappear(bool) override { m_log.push_back(m_name + " will disappear"); }
  void viewDidDisappear(bool) override { m_log.push_back(m_name + " did disappear"); }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

class Navigation : public uitest::ApplicationTest {
 protected:
  // The window is 400 by 300 with navigation controller A as its root. `setRootViewController`
  // returns the controller it now holds, and the cast is sound because a `NavigationController`
  // was just passed in.
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    window = &openWindow({400, 300});
    auto root = std::make_unique<RecordingController>("A", log);
    rootController = root.get();
    navigation = static_cast<NavigationController*>(
        window->setRootViewController(std::make_unique<NavigationController>(std::move(root))));
  }

  // The controllers log into this fixture's list as they go: they go first.
  void TearDown() override { application.reset(); }

  std::unique_ptr<RecordingController> make(const char* name) { return std::make_unique<RecordingController>(name, log); }
  // Moving the clock alone fires nothing: the pending run-loop work that has fallen due (animation
  // ends, deferred completions) runs only on `runPending`.
  void advance(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
  }
  // The log is returned and emptied, so each check sees only the entries since the previous check.
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  ui::Window* window = nullptr;
  NavigationController* navigation = nullptr;
  RecordingController* rootController = nullptr;
};

TEST_F(Navigation, PushAndPopCallTheLeavingAndArrivingControllersInOrder) {
  // Setting the root in `SetUp` already loaded A and made it appear.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"A load", "A will appear", "A did appear"}));

  // Without animation all four callbacks come at once: the leaving controller's `will` comes
  // before the arriving one's, and `did` follows the same order.
  navigation->pushViewController(make("B"), false);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"B load", "A will disappear", "B will appear", "A did disappear",
                                                 "B did appear"}));
  EXPECT_EQ(navigation->navigationBar().titleLabel().text(), "B");
  ASSERT_TRUE(navigation->navigationBar().leftButton());
  // The back button takes the previous controller's title after a ‹ sign.
  EXPECT_EQ(navigation->navigationBar().leftButton()->currentTitle(), "‹ A");
  EXPECT_FALSE(rootController->view().superview()) << "the covered view is taken off the screen";

  // With animation only the `will` callbacks come now; the `did` callbacks wait for the slide. The
  // extra 0.02 seconds takes the clock safely past the end.
  navigation->pushViewController(make("C"), true);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"C load", "B will disappear", "C will appear"}));
  advance(NavigationController::kTransitionDuration + 0.02);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"B did disappear", "C did appear"}));

  navigation->popToRootViewController(true);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"C will disappear", "A will appear"}));
  // The stack is cut back at the start of the pop, even though C and B are only destroyed once the
  // slide is over.
  EXPECT_EQ(navigation->viewControllers(), std::vector<ViewController*>{rootController});
  advance(NavigationController::kTransitionDuration + 0.02);
  // B was never on screen during the pop: it hears nothing and goes with C after the slide.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"C did disappear", "A did appear", "C destroyed", "B destroyed"}));
  EXPECT_FALSE(navigation->navigationBar().leftButton()) << "no back button on the root";

  // With only the root left, an animated pop does nothing at all, not even a `will` callback.
  navigation->popViewController(true);
  EXPECT_TRUE(takeLog().empty()) << "the root is never popped";
}

TEST_F(Navigation, TheBackButtonPopsAndBarItemsRunTheirActions) {
  takeLog();
  auto next = make("Settings");
  int saved = 0;
  next->navigationItem().rightBarButtonItem = std::make_shared<ui::BarButtonItem>("Save", [&] { ++saved; });
  navigation->pushViewController(std::move(next), false);
  // Layout runs so the bar's button and title frames are computed before the test checks them.
  navigation->view().layoutIfNeeded();
  ui::NavigationBar& bar = navigation->navigationBar();
  ASSERT_TRUE(bar.rightButton());
  bar.rightButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(saved, 1);
  // The title begins to the right of the back button, within a tolerance of one point.
  EXPECT_GT(bar.titleLabel().frame().minX(), bar.leftButton()->frame().maxX() - 1);
  // The back button pops with animation, so the clock must run past the slide before the root is
  // on top again.
  bar.leftButton()->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  advance(NavigationController::kTransitionDuration + 0.02);
  EXPECT_EQ(navigation->topViewController(), rootController);
}

// A form sheet leaves A on screen, so A hears no callbacks. A non-animated presentation runs its
// completion before `presentViewController` returns.
TEST_F(Navigation, AFormSheetLeavesThePresenterOnScreenAFullScreenPresentationCoversIt) {
  takeLog();
  auto sheet = make("Sheet");
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  bool presented = false;
  navigation->presentViewController(std::move(sheet), false, [&] { presented = true; });
  EXPECT_TRUE(presented);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Sheet load", "Sheet will appear", "Sheet did appear"}));
  const ui::Rect sheetFrame = navigation->presentedViewController()->view().frame();
  // Its size is capped at the window's 400 by 300.
  EXPECT_EQ(sheetFrame.size, (ui::Size{400, 300})) << "a sheet no larger than the window";
  navigation->dismissViewController(false);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Sheet will disappear", "Sheet did disappear", "Sheet destroyed"}));

  // A full-screen presentation covers A, so A is told it will disappear; with animation, the `did`
  // callbacks wait for `kPresentationDuration`.
  navigation->presentViewController(make("Full"), true);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Full load", "A will disappear", "Full will appear"}));
  advance(ViewController::kPresentationDuration + 0.02);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"A did disappear", "Full did appear"}));
  // The presented controller dismisses itself. It is destroyed only after both sides' `did`
  // callbacks have run.
  navigation->presentedViewController()->dismissViewController(true);
  advance(ViewController::kPresentationDuration + 0.02);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"Full will disappear", "A will appear", "Full did disappear",
                                                 "A did appear", "Full destroyed"}));
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// A pop that arrives a third of the way through the push first finishes the push: A and B get
// their `did` callbacks before the pop's own callbacks begin, and the non-animated pop then
// completes and frees B straight away.
TEST_F(Navigation, APopDuringAPushSlideEndsTheSlideFirst) {
  takeLog();
  navigation->pushViewController(make("B"), true);
  advance(NavigationController::kTransitionDuration / 3);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"B load", "A will disappear", "B will appear"}));
  navigation->popToRootViewController(false);
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"A did disappear", "B did appear", "B will disappear", "A will appear",
                                                 "B did disappear", "A did appear", "B destroyed"}));
  ASSERT_EQ(navigation->topViewController(), rootController);
  EXPECT_EQ(rootController->view().frame().origin.x, 0) << "the root shows where it belongs";
  // The slide's own end, later, changes nothing.
  advance(NavigationController::kTransitionDuration);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(rootController->view().frame().origin.x, 0);
}

TEST_F(Navigation, AKeeperTakesPoppedControllersAfterTheirSlideAndTheyCanBePushedAgain) {
  std::vector<std::unique_ptr<ViewController>> kept;
  // The keeper takes ownership in place of destruction, so B survives its pop.
  navigation->setPoppedControllerKeeper([&](std::unique_ptr<ViewController> popped) { kept.push_back(std::move(popped)); });
  navigation->pushViewController(make("B"), false);
  takeLog();
  navigation->popViewController(true);
  EXPECT_TRUE(kept.empty()) << "kept only once the slide has ended";
  advance(NavigationController::kTransitionDuration + 0.02);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->title(), "B");
  EXPECT_EQ(kept[0]->navigationController(), nullptr) << "out of the stack";
  for (const std::string& entry : takeLog()) EXPECT_NE(entry, "B destroyed");

  // Pushing the kept controller again logs no "B load", because its view stayed loaded while the
  // keeper held it.
  navigation->pushViewController(std::move(kept[0]), false);
  EXPECT_EQ(navigation->topViewController()->title(), "B");
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"A will disappear", "B will appear", "A did disappear", "B did appear"}));
}

// Returns a plain view of the given frame, filled with one colour, for use as a custom bar view or
// as a visible marker.
std::unique_ptr<ui::View> colouredTile(ui::Rect frame, ui::Color color) {
  auto view = std::make_unique<ui::View>(frame);
  view->setBackgroundColor(color);
  return view;
}

TEST_F(Navigation, TheBarShowsTitleViewsItemArraysWithSpacesAndLendsCustomViewsBack) {
  int done = 0;
  ui::NavigationItem& item = rootController->navigationItem();
  item.titleView = ui::LentView::make(colouredTile({0, 0, 100, 20}, ui::Color::rgb(40, 90, 220)));
  auto custom = std::make_shared<ui::BarButtonItem>(colouredTile({0, 0, 30, 30}, ui::Color::rgb(220, 40, 40)));
  // A fixed space of -8 before the custom view pulls it outward to x 0.
  item.leftBarButtonItems = {ui::BarButtonItem::fixedSpace(-8), custom};
  // Right items go from the edge inward: Done is outermost, then a 10-point space, then Edit. That
  // is why Edit's right edge lies 10 points short of Done's left edge.
  item.rightBarButtonItems = {std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [&] { ++done; }),
                              ui::BarButtonItem::fixedSpace(10), std::make_shared<ui::BarButtonItem>("Edit", [] {})};
  ui::NavigationBar& bar = navigation->navigationBar();
  // The stripes under the bar show whether the content runs beneath it.
  ui::View& content = rootController->view();
  // Ten-wide stripes are placed every 20 points across the full 400 width, so a translucent bar
  // shows whether content lies beneath it.
  for (double x = 0; x < 400; x += 20) content.addSubview(colouredTile({x, 0, 10, 300}, ui::Color::rgb(250, 200, 0)));
  content.setBackgroundColor(ui::Color::white());
  bar.setTranslucent(true);
  // Showing another item and popping back makes the bar show the root item again with the title
  // view and items set above.
  navigation->pushViewController(make("B"), false);
  navigation->popViewController(false);  // shows the root item again
  navigation->view().layoutIfNeeded();

  // The custom view is lent to the bar while its item shows, so it becomes a subview of the bar
  // itself.
  ui::View* customView = custom->customView()->view();
  EXPECT_EQ(customView->superview(), &bar);
  // The custom view, 30 high, sits at y 7, and the 20-high title view below sits at y 12: both are
  // vertically centred in the same bar. The title view's x of 150 is (400 − 100) / 2.
  EXPECT_EQ(customView->frame(), (ui::Rect{0, 7, 30, 30})) << "a space of -8 takes it to the edge, centred in height";
  EXPECT_EQ(item.titleView->view()->frame(), (ui::Rect{150, 12, 100, 20}));
  EXPECT_TRUE(bar.titleLabel().isHidden());
  ui::Button* doneButton = bar.rightButton();
  ASSERT_TRUE(doneButton);
  EXPECT_EQ(doneButton->currentTitle(), "Done");
  EXPECT_EQ(doneButton->titleLabel().font(), ui::Font::boldSystemFont(17)) << "a finishing action is bold";
  EXPECT_EQ(doneButton->frame().maxX(), 400 - ui::NavigationBar::kSideMargin) << "the first right item is outermost";
  doneButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(done, 1);
  ui::View* edit = nullptr;
  // The bar only exposes the outermost right button, so Edit is found by scanning the bar's
  // subviews for the button with that title.
  for (const auto& subview : bar.subviews()) {
    auto* button = dynamic_cast<ui::Button*>(subview.get());
    if (button && button->currentTitle() == "Edit") edit = button;
  }
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->frame().maxX(), doneButton->frame().minX() - 10);
  // Converts the top controller's view origin into the navigation view's coordinates, so 0 means
  // the content starts under the bar.
  auto contentTop = [&] { return navigation->topViewController()->view().convertPoint({0, 0}, &navigation->view()).y; };
  EXPECT_EQ(contentTop(), 0) << "a translucent bar lies over the content";

  // The rendered frame is also written out as a PNG before being compared with the stored
  // reference image.
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  frame->writePNG(outputPath("navigation_bar.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "navigation_bar"));

  // While C's item shows, the custom view is taken off the bar and is no longer lent.
  navigation->pushViewController(make("C"), false);
  EXPECT_EQ(customView->superview(), nullptr) << "handed back to its item while another item shows";
  EXPECT_FALSE(custom->customView()->isLent());
  ASSERT_TRUE(bar.leftButton());
  EXPECT_EQ(bar.leftButton()->currentTitle(), "‹ A");
  EXPECT_FALSE(bar.titleLabel().isHidden());

  // After switching to an opaque bar, layout must run again before the content moves down to start
  // at the bar's height.
  bar.setTranslucent(false);
  navigation->view().layoutIfNeeded();
  EXPECT_EQ(contentTop(), ui::NavigationBar::kHeight) << "an opaque bar stands above the content";
}

// Counts the memory warnings it hears.
class WarnedController : public ViewController {
 public:
  // Each post of the memory-warning notification adds one.
  void didReceiveMemoryWarning() override { ++warnings; }
  int warnings = 0;
};

// These controllers are built directly, without a window, so the notification alone reaches them.
// The one in the inner block is destroyed before the post, which shows that destruction stops a
// controller from listening.
TEST(MemoryWarning, EveryLiveControllerHearsIt) {
  WarnedController first, second;
  {
    WarnedController gone;
  }
  platform::NotificationCenter::defaultCenter().post(ViewController::kMemoryWarningNotification);
  EXPECT_EQ(first.warnings, 1);
  EXPECT_EQ(second.warnings, 1) << "the destroyed one no longer listens";
}

}  // namespace
