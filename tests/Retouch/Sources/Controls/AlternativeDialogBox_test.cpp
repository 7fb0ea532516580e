// The choice box: how the column fits below the title, the buttons it places, choosing and
// dismissing in a window, and the output-size box of an image provider.
#include "Retouch/Sources/Controls/AlternativeDialogBox.h"

#include "AlternativeDialogBoxTestApi.h"
#include "Retouch/Sources/Controls/ImageProviderDialogBox.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/SysInfoTestApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One case for columnHeight: the title's bottom edge, the number of choices and the column height
// expected back.
struct AlternativeDialogBoxColumnCase {
  double titleBottom;
  int choices;
  double column;
};

// Each row is 50 and the cases imply a limit of 326 for titleBottom + column. For example, 100 +
// 6×50 = 400 and 100 + 5×50 = 350 still reach it, while 100 + 4×50 = 300 is below it, so 200 is
// kept. Once the title alone reaches 326, the full column comes back unshrunk. No choices give 0.
TEST(AlternativeDialogBoxColumn, ShrinksByWholeRowsOnlyWhenTheColumnPassesTheLimit) {
  // Buttons 40 high make rows of 50.
  const AlternativeDialogBoxColumnCase cases[] = {
      {100, 4, 200},  // 300: fits
      {100, 6, 200},  // 400 loses two rows
      {276, 1, 0},    // exactly at the limit still loses a row
      {275, 1, 50},   // just below it keeps the row
      {326, 6, 300},  // a title reaching the limit keeps the whole column
      {400, 6, 300},
      {100, 0, 0},
  };
  for (const auto& c : cases) {
    // The second argument is the button height, 40, which the cases turn into rows of 50.
    EXPECT_EQ(AlternativeDialogBox::columnHeight(c.titleBottom, 40, c.choices), c.column)
        << "title bottom " << c.titleBottom << ", " << c.choices << " choices";
  }
}

// A delegate that records every selection report in arrival order, so a test can check both the
// count and the values.
class AlternativeDialogBoxRecorder : public AlternativeDialogBoxDelegate {
 public:
  // Each report is stored as (dialog tag, index). An index of -1 marks a dismissal with no choice.
  void DidSelectElementInDialogBox(int dialogTag, int index) override { choices.emplace_back(dialogTag, index); }
  std::vector<std::pair<int, int>> choices;
};

// Six choices: enough for the column below a one-line title to pass the 326 limit. The first four
// also serve as the provider's labels further down.
const std::vector<std::string> KAlternativeDialogBoxSix = {"Original (4000x3000)", "High (3400x2550)",
                                                            "Medium (2600x1950)",   "Low (2000x1500)",
                                                            "Fifth",                "Sixth"};

// A fixture that shows a dialog filling the root view of a 480×480 window, under a tablet device
// profile at a chosen screen scale.
class AlternativeDialogBoxWindow : public uitest::ApplicationTest {
 protected:
  // Installs a 1024×768 tablet profile at the given scale and opens a window. It builds the dialog
  // over the root view's bounds and tags it 7, so delegate reports carry 7. It returns a reference
  // to the dialog now owned by the root view.
  AlternativeDialogBox& show(std::vector<std::string> choices, const std::string& title, double scale = 1) {
    device.emplace(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, scale));
    window = &openWindow({480, 480});
    auto dialog = std::make_unique<AlternativeDialogBox>(window->rootView().bounds(), std::move(choices), title);
    dialog->setTag(7);
    // Only a weak handle is kept. The tests read its expiry as the dialog having been destroyed
    // after removal.
    alive = dialog->lifetime();
    return *static_cast<AlternativeDialogBox*>(window->rootView().addSubview(std::move(dialog)));
  }
  // A tap is a begin and an end for touch 1 at the same window point and the same clock instant,
  // with no move between them.
  void tap(const ui::Point& at) {
    window->touchDispatcher().touchBegan(1, at, clock.now());
    window->touchDispatcher().touchEnded(1, at, clock.now());
  }
  // Takes the centre of the view's frame in its superview's coordinates and converts it with a
  // null target, giving the window point that tap expects.
  static ui::Point centreInWindow(const ui::View& view) {
    return view.superview()->convertPoint(ui::Point{view.frame().midX(), view.frame().midY()}, nullptr);
  }

  // Optional, so each show call can replace the profile the previous call installed.
  std::optional<SysInfoTestApi::ScopedProfile> device;
  ui::Window* window = nullptr;
  // Overwritten by every show call, so it always tracks the most recently shown dialog.
  std::weak_ptr<const void> alive;
};

TEST_F(AlternativeDialogBoxWindow, SixChoicesShortenThePanelButEveryChoiceGetsItsButton) {
  for (const double scale : {1.0, 2.0}) {
    AlternativeDialogBox& dialog = show(KAlternativeDialogBoxSix, "Pick one", scale);
    // The first argument columnHeight would see: the title label's height plus 28.
    const double titleBottom = AlternativeDialogBoxTestApi::titleLabel(dialog).frame().size.height + 28;
    // Six rows of 50 below a one-line title pass the limit: the panel keeps only the rows that fit.
    const double rows = std::floor((326 - titleBottom) / 50);
    // Guards the premise that the column really shrinks. For example, a 20-high title gives
    // titleBottom 48 and floor((326 - 48) / 50) = 5 rows.
    ASSERT_LT(rows, 6);
    const ui::View& panel = AlternativeDialogBoxTestApi::panel(dialog);
    // Panel height is titleBottom, plus 50 per kept row, plus 35. With 48 and 5 rows that is 48 +
    // 250 + 35 = 333.
    EXPECT_EQ(panel.frame().size.height, titleBottom + 50 * rows + 35);
    EXPECT_EQ(panel.center(), (ui::Point{240, 240}));
    EXPECT_FALSE(AlternativeDialogBoxTestApi::keepsButtonList(dialog));
    const std::vector<ui::Button*> buttons = AlternativeDialogBoxTestApi::buttons(dialog);
    // All six choices still get buttons, even though the panel's height counts fewer rows.
    ASSERT_EQ(buttons.size(), 6u);
    // Retina displays start the column at 0.9 button heights; others centre it on the panel.
    const double left = scale == 2 ? 36 : (panel.frame().size.width - 240) / 2;
    for (int i = 0; i < 6; ++i) {
      // Buttons start 20 below the title's bottom and step by 48 from one to the next, unlike the
      // 50-point rows columnHeight counts. Each is 240×40.
      EXPECT_EQ(buttons[i]->frame(), (ui::Rect{left, titleBottom + 20 + 48 * i, 240, 40})) << "button " << i;
      // The tag equals the choice index, and that index is what a press reports.
      EXPECT_EQ(buttons[i]->tag(), i);
      EXPECT_EQ(buttons[i]->currentTitle(), KAlternativeDialogBoxSix[i]);
    }
    // Detaches this dialog before the next scale's iteration shows another one.
    dialog.removeFromSuperview();
  }
}

TEST_F(AlternativeDialogBoxWindow, APressReportsTheChoiceAndRemovesTheDialogWithOrWithoutADelegate) {
  AlternativeDialogBoxRecorder recorder;
  AlternativeDialogBox& dialog = show(KAlternativeDialogBoxSix, "Pick one");
  dialog.setDelegate(&recorder);
  // Tapping the third button must report tag 7 with index 2, exactly once. It must then remove the
  // dialog, after which the weak handle expires.
  tap(centreInWindow(*AlternativeDialogBoxTestApi::buttons(dialog)[2]));
  EXPECT_EQ(recorder.choices, (std::vector<std::pair<int, int>>{{7, 2}}));
  EXPECT_TRUE(alive.expired());

  // A second dialog with no delegate. A press must still remove it.
  AlternativeDialogBox& alone = show(KAlternativeDialogBoxSix, "Pick one");
  tap(centreInWindow(*AlternativeDialogBoxTestApi::buttons(alone)[0]));
  EXPECT_TRUE(alive.expired()) << "no delegate to tell, but the dialog still goes";
}

// A touch at (5, 5), outside the panel, is ignored by default. Only after setHideOnTouch(true)
// does it report index -1 with the tag and remove the dialog.
TEST_F(AlternativeDialogBoxWindow, ATouchBesideTheButtonsDismissesOnlyOnceHideOnTouchIsSet) {
  AlternativeDialogBoxRecorder recorder;
  AlternativeDialogBox& dialog = show(KAlternativeDialogBoxSix, "Pick one");
  dialog.setDelegate(&recorder);
  EXPECT_FALSE(dialog.hideOnTouch());
  tap({5, 5});
  EXPECT_FALSE(alive.expired());
  EXPECT_TRUE(recorder.choices.empty());

  dialog.setHideOnTouch(true);
  tap({5, 5});
  EXPECT_EQ(recorder.choices, (std::vector<std::pair<int, int>>{{7, -1}}));
  EXPECT_TRUE(alive.expired());
}

TEST_F(AlternativeDialogBoxWindow, ShownTransparentAndFadedInOverAThirdOfASecond) {
  window = &openWindow({480, 480});
  auto owned = std::make_unique<AlternativeDialogBox>(window->rootView().bounds(), KAlternativeDialogBoxSix, "Pick one");
  // ShowViewAnimatedInView takes ownership, adds the dialog to the given view and returns a raw
  // pointer to it.
  AlternativeDialogBox* dialog = AlternativeDialogBox::ShowViewAnimatedInView(std::move(owned), window->rootView());
  EXPECT_EQ(dialog->superview(), &window->rootView());
  const double start = clock.now();
  // The presentation layer is read at clock times. Opacity must be 0 at the start, strictly
  // between 0.05 and 0.95 at 0.15 s, and 1 at 0.3 s.
  EXPECT_NEAR(dialog->layer().presentation(start).opacity, 0, 1e-6);
  EXPECT_GT(dialog->layer().presentation(start + 0.15).opacity, 0.05);
  EXPECT_LT(dialog->layer().presentation(start + 0.15).opacity, 0.95);
  EXPECT_NEAR(dialog->layer().presentation(start + 0.3).opacity, 1, 1e-6);
}

TEST_F(AlternativeDialogBoxWindow, ThePlainColumnStepsByAnEleventhOfTheHeightPlusTheTitleMargin) {
  auto empty = std::make_unique<AlternativeDialogBox>(ui::Rect{0, 0, 300, 330.7});
  // The frame-only constructor keeps the optional button list. With no choices, fillTheDialogBox
  // adds no subviews at all.
  EXPECT_TRUE(AlternativeDialogBoxTestApi::keepsButtonList(*empty));
  empty->fillTheDialogBox();
  EXPECT_TRUE(empty->subviews().empty()) << "no choices, no buttons";

  AlternativeDialogBox dialog({0, 0, 300, 330.7}, {"a", "b", "c"}, "Pick one");
  // Counts the subviews the constructor already built, so the buttons fillTheDialogBox appends can
  // be found after them.
  const size_t built = dialog.subviews().size();
  dialog.fillTheDialogBox();
  ASSERT_EQ(dialog.subviews().size(), built + 3);
  // 330 / 11 + 28 = 58 apart, from 28.
  for (int i = 0; i < 3; ++i) {
    const ui::View& button = *dialog.subviews()[built + i];
    // The step is 330 / 11 + 28 = 58, from the truncated height. The left edge is (300 - 240) / 2
    // = 30. These buttons carry no titles.
    EXPECT_EQ(button.frame(), (ui::Rect{30, 28.0 + 58 * i, 240, 40})) << "button " << i;
    EXPECT_EQ(static_cast<const ui::Button&>(button).currentTitle(), "");
  }
}

// Compares the rendered window against stored reference images. The first holds four choices, the
// second six, both under the long resolution question.
TEST_F(AlternativeDialogBoxWindow, FourAndSixChoicesAsShown) {
  const std::vector<std::string> four(KAlternativeDialogBoxSix.begin(), KAlternativeDialogBoxSix.begin() + 4);
  for (const auto& [choices, name] : {std::pair{four, "alternative_dialog_four"},
                                      std::pair{KAlternativeDialogBoxSix, "alternative_dialog_six"}}) {
    AlternativeDialogBox& dialog =
        show(choices, "Please select the output image resolution (note that higher resolution images processing "
                      "requires more time).");
    // Rendering must happen before readPixels, or the frame read back would not show the dialog.
    window->render();
    const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
    dialog.removeFromSuperview();
  }
}

// An environment with a megapixel limit, so that a provider opens its picture reduced.
class AlternativeDialogBoxMegapixels : public ImageProviderEnvironment {
 public:
  // A 12-megapixel cap. 4000×3000 is exactly 12,000,000 pixels. 4032×3024 is 12,192,768, which is
  // over it.
  float maxImageSizeInMegapixelsSupported() override { return 12; }
  double getAvailableMemory() override { return 4096; }
  // Runs the work at once on the calling thread, so the test needs no main-loop turn to see its
  // effect.
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
};

class AlternativeDialogBoxOfProvider : public uitest::ApplicationTest {
 protected:
  // Uninstalls the environment, because the one installed is a local in the test body and must not
  // outlive it.
  void TearDown() override { ImageProviderEnvironment::install(nullptr); }
};

TEST_F(AlternativeDialogBoxOfProvider, OffersTheOpeningSizeAndTheThreeSmallerOnes) {
  const std::string question =
      "Please select the output image resolution (note that higher resolution images processing requires more time).";
  const std::vector<ui::Size> sizes = {{4000, 3000}, {4000 * double(0.85f), 3000 * double(0.85f)},
                                       {4000 * double(0.65f), 3000 * double(0.65f)}, {2000, 1500}};
  AlternativeDialogBoxMegapixels environment;
  ImageProviderEnvironment::install(&environment);
  struct Opening {
    ImageSize original;
    const char* first;
    std::string title;
  };
  for (const Opening& opening : {Opening{{4000, 3000}, "Original (4000x3000)", question},
                                 Opening{{4032, 3024}, "Highest (4000x3000)", "Original Size: 4032x3024 \n" + question}}) {
    ImageProvider provider;
    provider.setOriginalSize(opening.original);
    provider.optimizeForMemory();
    const std::unique_ptr<AlternativeDialogBox> dialog = getDialogBox(provider);
    ASSERT_TRUE(dialog);
    // The provider's dialog covers the whole main screen.
    EXPECT_EQ(dialog->frame(), ui::Screen::mainScreen().bounds());
    EXPECT_EQ(AlternativeDialogBoxTestApi::titleLabel(*dialog).text(), opening.title);
    std::vector<std::string> titles;
    for (ui::Button* button : AlternativeDialogBoxTestApi::buttons(*dialog)) titles.push_back(button->currentTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{opening.first, "High (3400x2550)", "Medium (2600x1950)",
                                                "Low (2000x1500)"}));
    // Both openings offer the same four sizes, starting at 4000×3000.
    EXPECT_EQ(dialog->sizes(), sizes);
  }

  ImageProvider empty;
  // A provider never given an original size yields no dialog.
  EXPECT_FALSE(getDialogBox(empty));
}

}  // namespace
