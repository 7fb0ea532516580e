// The information panel: its layouts per type and device, progress reports, fades and their
// notifications, themes, the language look and the stepping routine.
#include "Retouch/Sources/Controls/InfoPanel.h"

#include "InfoPanelTestApi.h"
#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"
#include "tests/support/Watchdog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Tests InfoPanel without a window, on a virtual run loop whose frames each test advances by hand,
// under a phone or tablet profile chosen by makePanel. The layout expectations are recomputed from
// the labels' measured sizes with the same truncations the panel uses, so they do not depend on
// font metrics. showReadOut and showWait replay the owners' calls in order.
// InfoPanelNotificationLog records each visibility notification together with whether the previous
// animation had finished when it was posted. makePanel must run before api() or the helpers,
// because these dereference the panel; 44 points is the toolbar height it uses.
constexpr double kInfoPanelTestHeight = 44;

// The layout rules' truncations: int() toward zero, and half() of a truncated value.
double infoPanelTestTrunc(double x) { return static_cast<int>(x); }
// Integer division rounds toward zero: half(45) = 22, half(-5) = -2, and trunc(-2.5) = -2.
double infoPanelTestHalf(double x) { return static_cast<int>(x) / 2; }

// A device for the panel: a phone of 320 x 568 points or a tablet of 768 x 1024.
platform::DeviceProfile infoPanelTestDevice(bool tablet) {
  // Both devices use scale 2.
  return tablet ? SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 768, 1024, 2)
                : SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2);
}

// Records the panel's notifications with the panel's state at the moment each was posted.
class InfoPanelNotificationLog {
 public:
  InfoPanelNotificationLog() {
    // One observer handles both names, and the destructor removes it with a single
    // removeObserver(this).
    for (const char* name : {InfoPanel::kBecomeVisibleNotification, InfoPanel::kBecomeUnvisibleNotification})
      platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification& note) {
        const auto* panel = static_cast<const InfoPanel*>(note.object);
        // The flag is read while the notification is posted. This shows whether the panel posted
        // before or after it started a fade, for example "InfoViewBecomeUnvisible finished".
        entries.push_back(note.name + (panel->isPrevAnimationFinished() ? " finished" : " running"));
      });
  }
  ~InfoPanelNotificationLog() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
  std::vector<std::string> entries;
};

class InfoPanelTest : public ::testing::Test {
 protected:
  // The panel as its owners make it: the width of the root view, the top toolbar's height.
  InfoPanel& makePanel(bool tablet) {
    // emplace drops the previous profile before it installs the new one, and the old panel is
    // replaced, so a loop can switch devices between cases.
    device.emplace(infoPanelTestDevice(tablet));
    // The panel spans the whole screen width, which lets the tests use the screen width S as the
    // panel width W.
    panel = std::make_unique<InfoPanel>(ui::Rect{0, 0, tablet ? 768.0 : 320.0, kInfoPanelTestHeight});
    return *panel;
  }
  // The read-out and wait requests in the owners' order.
  void showReadOut(const std::string& title, const std::string& value, int type = InfoPanel::kTypeReadOut) {
    panel->setIconWithType(type);
    panel->setTitle(title, type);
    panel->setValue(value, type);
    panel->showInfoViewWithType(type);
  }
  void showWait(const std::string& title) {
    panel->setIconWithType(3);
    panel->setTitle(title, InfoPanel::kTypeProgress);
    panel->setValue("0", InfoPanel::kTypeProgress);
    // The panel is hidden and moved to the origin first, as the owners do. The layout test relies
    // on showInfoViewWithType unhiding it.
    panel->setHidden(true);
    panel->setNewOrigin({0, 0});
    panel->showInfoViewWithType(InfoPanel::kTypeProgress);
  }
  InfoPanelTestApi api() { return InfoPanelTestApi(*panel); }

  testsupport::ScopedEnvironment english{"LANGUAGE", "en"};
  testsupport::VirtualMainRunLoop runLoop;
  std::optional<SysInfoTestApi::ScopedProfile> device;
  std::unique_ptr<InfoPanel> panel;
};

struct InfoPanelLayoutCase {
  const char* name;
  bool tablet;
  int type;
};

TEST_F(InfoPanelTest, EachTypeLaysOutByTheScreensMarginsOnPhoneAndTablet) {
  for (const InfoPanelLayoutCase& c : {InfoPanelLayoutCase{"phone read-out", false, 0}, {"phone message", false, 1},
                                       {"phone wait", false, 2}, {"phone information", false, 3},
                                       {"tablet read-out", true, 0}, {"tablet message", true, 1},
                                       {"tablet wait", true, 2}, {"tablet information", true, 3}}) {
    SCOPED_TRACE(c.name);
    makePanel(c.tablet);
    if (c.type == InfoPanel::kTypeProgress) {
      showWait("Loading...");
      // A first report is needed before the value label has a size and position to check.
      panel->setProgressValue(0.25);
    } else {
      showReadOut("Zoom", "150%", c.type);
    }
    const double S = c.tablet ? 768 : 320, W = S, H = kInfoPanelTestHeight;
    // The screen margin is 320 × 0.0625 = 20 points on a phone and 768 × 0.0625 = 48 on a tablet.
    const double m1 = infoPanelTestTrunc(S * 0.0625);
    const ui::Rect title = api().title().frame(), value = api().value().frame();
    const double tW = title.size.width, vW = value.size.width, vH = value.size.height;
    ASSERT_GT(tW, 0);
    ASSERT_GT(vW, 0);
    EXPECT_EQ(panel->isHidden(), false);
    ASSERT_TRUE(api().icon());
    EXPECT_TRUE(api().icon()->isHidden()) << "the owners' icon is kept for its width only";

    ui::Point expectedTitle, expectedValue;
    if (c.type == InfoPanel::kTypeMessage) {
      // A message is centred on both devices. For example, W = 320 and tW = 101 give x = half(219)
      // = 109.
      expectedTitle = {infoPanelTestHalf(W - tW), infoPanelTestHalf(H - title.size.height)};
    } else if (c.tablet) {
      // Title and value centred as a group; the hidden icon's width still counts.
      const double iW = api().icon()->frame().size.width;
      // For example, tW = 60, vW = 40 and iW = 30 give x = trunc(384 - 70) = 314, and the value
      // starts at 314 + 60 + 10 = 384.
      const double x = infoPanelTestTrunc(W / 2 - (tW + vW + iW + 10) / 2);
      expectedTitle = {x, 0};
      expectedValue = {infoPanelTestTrunc(x + tW + 10), infoPanelTestHalf(H - vH)};
    } else if (c.type == InfoPanel::kTypeReadOut) {
      // The title ends 5 points left of the centre, the value starts 10 points after it.
      const double x = infoPanelTestTrunc(W / 2 - (tW + 5));
      expectedTitle = {x, 0};
      expectedValue = {infoPanelTestTrunc(x + tW + 10), infoPanelTestHalf(H - vH)};
    } else {
      // The value is right-aligned inside the margin. Its y is not truncated, so a height of 17
      // gives 13.5. Only information also places its title at the left margin.
      expectedValue = {W - (m1 + vW), (H - vH) / 2};
      if (c.type == InfoPanel::kTypeInformation) expectedTitle = {m1, infoPanelTestHalf(H - title.size.height)};
    }
    // The phone wait title is checked against the wait line further down instead.
    if (c.type != InfoPanel::kTypeProgress || c.tablet) {
      EXPECT_EQ(title.origin, expectedTitle);
    }
    // A message has no rule for its value, so the value is not checked.
    if (c.type != InfoPanel::kTypeMessage) {
      EXPECT_EQ(value.origin, expectedValue);
    }

    ui::Label* wait = api().waitLine();
    if (c.type == InfoPanel::kTypeProgress && !c.tablet) {
      // Two left-aligned lines: the 8-point wait line above the 12-point title.
      ASSERT_TRUE(wait);
      EXPECT_FALSE(wait->isHidden());
      EXPECT_EQ(wait->text(), utf8ChangeCase(platform::Bundle::mainBundle().localizedString("Please wait"), false));
      EXPECT_EQ(wait->font().pointSize(), 8);
      const double q = infoPanelTestTrunc(wait->frame().size.height / 6);
      const double y = infoPanelTestTrunc((H - (q + title.size.height + wait->frame().size.height)) * 0.5);
      EXPECT_EQ(wait->frame().origin, (ui::Point{m1, y}));
      EXPECT_EQ(title.origin, (ui::Point{m1, infoPanelTestTrunc(y + q + wait->frame().size.height)}));
    } else {
      // Outside a phone wait the line is either never made or hidden.
      EXPECT_TRUE(!wait || wait->isHidden());
    }
  }
}

TEST_F(InfoPanelTest, ProgressShowsWholePercentagesAndNeverGoesBack) {
  makePanel(false);
  showWait("Loading...");
  EXPECT_TRUE(api().value().isHidden()) << "until the first report";
  ASSERT_TRUE(api().bar());
  struct Report {
    double value;
    const char* text;
    float bar;
  };
  // A report below the highest one so far changes neither the text nor the bar: 0.1 after 0.2
  // stays at 20%, and 0.457 after 0.5 stays at 50%.
  for (const Report& r : {Report{0.2, "20%", 0.2f}, {0.1, "20%", 0.2f}, {0.5, "50%", 0.5f}, {0.457, "50%", 0.5f},
                          {0.9, "90%", 0.9f}, {1.0, "100%", 1.0f}}) {
    panel->setProgressValue(r.value);
    EXPECT_EQ(api().value().text(), r.text) << r.value;
    EXPECT_FLOAT_EQ(api().bar()->progress(), r.bar) << r.value;
    EXPECT_FALSE(api().value().isHidden());
  }

  // A fresh panel has no earlier 0.5 holding the value up, so 0.457 shows on its own.
  makePanel(false);
  showWait("Loading...");
  panel->setProgressValue(0.457);
  EXPECT_EQ(api().value().text(), "46%") << "rounded to nearest, not truncated";
}

TEST_F(InfoPanelTest, ASmallPanelStartsWithTheBarAloneUntilTheFirstReport) {
  makePanel(false);
  // Small mode must be set before the wait is shown, because the wait reads it when the panel lays
  // out.
  panel->setPanelTypeSmall(true);
  showWait("Loading...");
  EXPECT_TRUE(api().title().isHidden());
  EXPECT_TRUE(api().waitLine()->isHidden());
  EXPECT_FALSE(api().bar()->isHidden());
  // The first report brings back the title, the wait line and the value all together.
  panel->setProgressValue(0.1);
  EXPECT_FALSE(api().title().isHidden());
  EXPECT_FALSE(api().waitLine()->isHidden());
  EXPECT_FALSE(api().value().isHidden());
}

TEST_F(InfoPanelTest, ProgressOutsideAWaitIsIgnored) {
  makePanel(false);
  showReadOut("Zoom", "150%");
  panel->setProgressValue(0.5);
  EXPECT_EQ(api().value().text(), "150%");
  // No bar exists outside a wait, and the report does not create one.
  EXPECT_FALSE(api().bar());

  showReadOut("", "", 5);
  EXPECT_EQ(api().strip().alpha(), 1) << "type 5 changes nothing visible";
  panel->setProgressValue(0.5);
  // Type 5 is not a wait either, so a report still creates no bar.
  EXPECT_FALSE(api().bar());
}

TEST_F(InfoPanelTest, TypeFiveOnAHiddenPanelShowsNothing) {
  makePanel(true);
  // A fresh tablet panel stays hidden and is not counted as showing.
  showReadOut("Zoom", "150%", 5);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(panel->isInfoViewVisible());
}

TEST_F(InfoPanelTest, FadesKeepTheirFlagsAndAnnounceTheHideFirst) {
  // The log is created first, so it observes every notification the panel posts.
  InfoPanelNotificationLog log;
  makePanel(false);
  showReadOut("Zoom", "150%");
  EXPECT_TRUE(panel->isInfoViewVisible());
  EXPECT_FALSE(panel->isPrevAnimationFinished()) << "while fading in";
  // The extra 0.05 seconds lets the fade's completion run.
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  EXPECT_TRUE(panel->isPrevAnimationFinished());
  EXPECT_TRUE(api().isPanelVisible());
  EXPECT_TRUE(log.entries.empty()) << "a read-out announces nothing when it shows";

  panel->hideInfoView();
  // The hide posts while the fade-in's finished flag is still set, and only then starts its own
  // fade.
  EXPECT_EQ(log.entries, std::vector<std::string>{"InfoViewBecomeUnvisible finished"}) << "posted before the fade";
  EXPECT_FALSE(panel->isPrevAnimationFinished());
  EXPECT_FALSE(panel->isInfoViewVisible());
  EXPECT_FALSE(panel->isHidden()) << "only the strip fades";
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  EXPECT_TRUE(panel->isPrevAnimationFinished());
  EXPECT_FALSE(api().isPanelVisible());

  // An owner that restarted the panel during a fade keeps the flags from then on.
  showReadOut("Zoom", "120%");
  // With this flag set, the later fade completions leave the flags alone. isPanelVisible therefore
  // stays true even after the hide has run.
  panel->setNeedStopAnimation(true);
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  panel->hideInfoView();
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  EXPECT_TRUE(panel->isPrevAnimationFinished());
  EXPECT_TRUE(api().isPanelVisible());

  log.entries.clear();
  showWait("Loading...");
  // isPrevAnimationFinished was true just before this call, so the wait clears it before it posts.
  EXPECT_EQ(log.entries, std::vector<std::string>{"InfoViewBecomeVisible running"});
}

TEST_F(InfoPanelTest, TheQuickHideHidesAtOnceAndKeepsTheStripsAlpha) {
  InfoPanelNotificationLog log;
  makePanel(false);
  showReadOut("Zoom", "150%");
  // The whole view is hidden and the notification is posted at once. No fade takes place, so the
  // strip keeps alpha 1.
  panel->hideInfoViewQuickly();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_TRUE(panel->isPrevAnimationFinished());
  EXPECT_FALSE(api().isPanelVisible());
  EXPECT_EQ(api().strip().alpha(), 1);
  EXPECT_EQ(log.entries, std::vector<std::string>{"InfoViewBecomeUnvisible finished"});
}

TEST_F(InfoPanelTest, ThemesColourTheStripTheTextsAndTheBar) {
  struct Theme {
    int theme;
    ui::Color strip, text, bar;
    std::optional<ui::Color> track;
  };
  // Only the dark theme sets a track colour to check. The light theme's track is left unchecked.
  for (const Theme& t : {Theme{InfoPanel::kThemeDark, ui::Color::rgb(34, 39, 53), ui::Color::white(), ui::Color::white(), ui::Color::rgb(56, 68, 94)},
                         Theme{InfoPanel::kThemeLight, ui::Color::white(), ui::Color::black(), ui::Color::rgb(109, 120, 149), std::nullopt}}) {
    SCOPED_TRACE(t.theme);
    makePanel(false);
    panel->setInfoPanelColorTheme(t.theme);
    showWait("Saving the photo...");
    panel->setProgressValue(0.3);
    EXPECT_EQ(api().strip().backgroundColor(), t.strip);
    EXPECT_EQ(api().title().textColor(), t.text);
    EXPECT_EQ(api().value().textColor(), t.text);
    EXPECT_EQ(api().waitLine()->textColor(), t.text);
    EXPECT_EQ(api().bar()->progressTintColor(), t.bar);
    if (t.track) {
      EXPECT_EQ(api().bar()->trackTintColor(), *t.track);
    }
  }
  panel->setInfoPanelColorTheme(7);
  // The last loop pass left the light theme in place, so the strip staying white shows that 7
  // repainted nothing.
  EXPECT_EQ(api().strip().backgroundColor(), ui::Color::white()) << "another theme is only stored";
}

TEST_F(InfoPanelTest, CyrillicLanguagesWriteUpperCaseInRobotoAndRaiseTheValue) {
  struct Language {
    const char* code;
    const char* title;
    const char* font;
    double valueOffset;
  };
  // Ukrainian and Russian upper-case the title, switch to Roboto-Medium and raise the value by 2
  // points. English lower-cases the same title and uses Baron Neue.
  for (const Language& l : {Language{"uk", "ЗАВАНТАЖЕННЯ", "Roboto-Medium", -2}, {"ru", "ЗАВАНТАЖЕННЯ", "Roboto-Medium", -2},
                            {"en", "завантаження", "Baron Neue", 0}}) {
    SCOPED_TRACE(l.code);
    // This nested scope overrides the fixture's English for one pass only.
    const testsupport::ScopedEnvironment language("LANGUAGE", l.code);
    makePanel(false);
    showWait("Завантаження");
    EXPECT_EQ(api().title().text(), l.title);
    EXPECT_EQ(api().title().font().fontName(), l.font);
    EXPECT_EQ(api().waitLine()->font().fontName(), l.font);
    EXPECT_EQ(api().waitLine()->text(),
              utf8ChangeCase(platform::Bundle::mainBundle().localizedString("Please wait"), l.valueOffset < 0));

    showReadOut("Zoom", "150%");
    const ui::Rect value = api().value().frame();
    // For example, a value 17 points high gives half(27) = 13, so y = 11 in Ukrainian or Russian
    // and 13 in English.
    EXPECT_EQ(value.origin.y, l.valueOffset + infoPanelTestHalf(kInfoPanelTestHeight - value.size.height));
    EXPECT_EQ(api().value().text(), "150%") << "the value is shown as passed";
  }
}

TEST_F(InfoPanelTest, TheBarFollowsANewWidthAtTheNextReport) {
  makePanel(false);
  showWait("Loading...");
  panel->setProgressValue(0.2);
  // The bar's y is the panel height minus 2: 44 - 2 = 42, and 47 - 2 = 45 later.
  EXPECT_EQ(api().bar()->frame(), (ui::Rect{0, 42, 320, 3})) << "3 points high, 2 above the bottom edge";
  panel->setFrame({0, 0, 568, 47});
  // The bar is not resized when the frame changes. It only takes the new width at the next report.
  panel->setNewOrigin({0, 0});
  panel->setProgressValue(0.4);
  EXPECT_EQ(api().bar()->frame(), (ui::Rect{0, 45, 568, 3}));
}

TEST_F(InfoPanelTest, HideProgressFadesTheBarOutAndForgetsIt) {
  makePanel(true);
  showWait("Processing...");
  panel->hideProgress();
  // The visibility flag is cleared by the fade's completion, not by the call itself.
  EXPECT_TRUE(panel->isProgressPanelVisible()) << "during the fade";
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
  EXPECT_FALSE(panel->isProgressPanelVisible());
  // A second hide without a bar has to return without doing anything.
  panel->hideProgress();

  // A panel that goes during the fade leaves the completion nothing to touch.
  showWait("Processing...");
  panel->hideProgress();
  // Destroying the panel in the middle of a fade must leave the pending completion with nothing to
  // touch; the test passes if running the loop afterwards does nothing.
  panel.reset();
  runLoop.advanceByFrames(InfoPanel::kFadeDuration + 0.05);
}

TEST_F(InfoPanelTest, TheSteppingRoutineEndsAboveItsTargetOrAtTheTop) {
  struct Target {
    double value;
    int steps;
    float bar;
    const char* lastText;
  };
  // The routine steps the bar by 1/8. The 0.3 target stops after 3 steps at 0.375 (38%), the first
  // step above it, and the 1.0 target takes 8 steps to reach the top.
  for (const Target& t : {Target{0.3, 3, 0.375f, "38%"}, {1.0, 8, 1.0f, "100%"}}) {
    SCOPED_TRACE(t.value);
    makePanel(false);
    showWait("Loading...");
    panel->setProgressValue(t.value);
    // The bar is reset to zero while the 0.3 or 1.0 target is kept, so the routine climbs from the
    // bottom.
    api().bar()->setProgress(0);
    {
      const mendora_test::Watchdog watchdog("updateTimer", std::chrono::seconds(20));
      // updateTimer has to return and leave its steps to the run loop. The watchdog guards against
      // it blocking.
      panel->updateTimer();
    }
    // One step a second, each one writing its percentage when its second ends.
    std::string shown = api().value().text();
    int changes = 0;
    // The three extra seconds show that nothing changes after the last step.
    for (int second = 0; second < t.steps + 3; ++second) {
      runLoop.advanceByFrames(1.0);
      if (api().value().text() != shown) ++changes, shown = api().value().text();
    }
    EXPECT_EQ(changes, t.steps);
    EXPECT_EQ(shown, t.lastText);
    EXPECT_FLOAT_EQ(api().bar()->progress(), t.bar);
  }
}

}  // namespace
