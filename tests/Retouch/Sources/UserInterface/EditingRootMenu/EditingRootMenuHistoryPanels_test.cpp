// The history panels the root menu opens: the tablet's side panels the top bar's buttons open,
// switch and close, and the phone's strip; a revert chosen in either ends with the idle tool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditingRootMenuExportScreenDouble.h"
#include "EditingRootMenuTest.h"
#include "Retouch/Sources/Controls/SideMenuView.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/UserInterface/ExportScreens.h"
#include "Retouch/Sources/UserInterface/HistoryPanels.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/NavigationController.h"

namespace editing_root_menu_test {
namespace {

class EditingRootMenuHistoryStripDouble : public HistoryStripPanel {
 public:
  EditingRootMenuHistoryStripDouble(const ui::Rect& frame, std::vector<std::string>& log)
      : HistoryStripPanel(frame), m_log(log) {}
  void setActiveItemAtIndex(int index) override { m_log.push_back("setActiveItemAtIndex " + std::to_string(index)); }
  void updateToLandscapeOrientationWithSize(const ui::Size& size, double toolbarHeight) override {
    m_log.push_back("updateToLandscapeOrientationWithSize " + std::to_string(int(size.width)) + "x" +
                    std::to_string(int(size.height)) + " " + std::to_string(int(toolbarHeight)));
    // The landscape column's own size.
    setFrame(ui::Rect(frame().origin, {120, size.height - toolbarHeight}));
  }
  void hideBgView() override { m_log.push_back("hideBgView"); }

 private:
  std::vector<std::string>& m_log;
};

// Makes plain panels and records what it was asked.
class EditingRootMenuHistoryPanelsRecorder : public HistoryPanelsMaker {
 public:
  std::unique_ptr<HistoryStripPanel> makeHistoryViewPanel(const ui::Rect& frame, std::vector<HistoryItemRecord> items,
                                                          ui::View&) override {
    log.push_back("makeHistoryViewPanel " + std::to_string(items.size()));
    auto strip = std::make_unique<EditingRootMenuHistoryStripDouble>(frame, log);
    madeStrip = strip->lifetime();
    return strip;
  }
  std::unique_ptr<SideMenuView> makeHistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame,
                                                    std::vector<HistoryItemRecord> items, int activeIndex) override {
    log.push_back("makeHistoryViewIPad " + std::to_string(items.size()) + " " + std::to_string(activeIndex));
    historyFrame = frame;
    historyBackgroundFrame = backgroundFrame;
    auto panel = std::make_unique<SideMenuView>(ui::Rect(0, 0, frame.size.width, frame.size.height), frame);
    madePanel = panel->lifetime();
    return panel;
  }
  std::unique_ptr<SideMenuView> makeExifViewIPad(const ui::Rect& frame, ExifSampleColumns) override {
    log.push_back("makeExifViewIPad");
    return std::make_unique<SideMenuView>(frame, "");
  }

  std::vector<std::string> log;
  ui::Rect historyFrame;
  ui::Rect historyBackgroundFrame;
  std::weak_ptr<const void> madePanel;
  std::weak_ptr<const void> madeStrip;
};

class EditingRootMenuHistoryExportScreensRecorder : public ExportScreensMaker {
 public:
  std::unique_ptr<ui::ViewController> makeExportViewController(const std::string&, const std::string&,
                                                               NewExportViewControllerDelegate&) override {
    return std::make_unique<EditingRootMenuExportScreenDouble>(m_screenCalls, "PNG", 1, 90);
  }
  std::unique_ptr<ui::ViewController> makeExportViewControllerIPad(const std::string&, const std::string&,
                                                                   NewExportViewControllerDelegate&) override {
    auto screen = std::make_unique<EditingRootMenuExportScreenDouble>(m_screenCalls, "PNG", 1, 90);
    madeIPad = screen.get();
    return screen;
  }
  ui::ViewController* madeIPad = nullptr;

 private:
  std::vector<std::string> m_screenCalls;
};

class EditingRootMenuHistoryPanels : public EditingRootMenuTest {
 protected:
  void SetUp() override {
    EditingRootMenuTest::SetUp();
    HistoryPanelsMaker::install(&panels);
    ExportScreensMaker::install(&screens);
  }
  void TearDown() override {
    EditingRootMenuTest::TearDown();
    HistoryPanelsMaker::install(nullptr);
    ExportScreensMaker::install(nullptr);
  }

  // The bar shows no history button: its tag comes as the tablet bar sends it.
  void pressTopBarButton(int tag) {
    if (ui::View* button = rootMenu.getTopToolBar()->viewWithTag(tag)) {
      rootMenu.getTopToolBar()->onToolBarBtnPressed(*button);
      return;
    }
    ui::View changesButton;
    changesButton.setTag(tag);
    rootMenu.onActionHistoryOpen(changesButton);
  }

  void openPhoto() {
    const std::string path = temporaryFile("root-menu-history.jpg");
    writeJpeg(path, 64, 48, 16, 12, 16);
    ASSERT_TRUE(screen->openImageFromURL(path));
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
  }

  EditingRootMenuHistoryPanelsRecorder panels;
  EditingRootMenuHistoryExportScreensRecorder screens;
};

TEST_F(EditingRootMenuHistoryPanels, TheChangesButtonOpensTheHistoryPanelAndASecondPressClosesIt) {
  const ui::Rect root = rootMenu.getParentViewFrame();
  pressTopBarButton(TopToolBarView::kChangesTag);
  SideMenuView* panel = rootMenu.getSidePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panels.log, std::vector<std::string>{"makeHistoryViewIPad 0 -1"}) << "no image: no history";
  EXPECT_EQ(panels.historyFrame, ui::Rect(root.size.width, 44, 250, root.size.height - 44));
  EXPECT_EQ(panels.historyBackgroundFrame, panels.historyFrame) << "no main menu to keep clear";
  EXPECT_EQ(panel->panelType(), TopToolBarView::kChangesTag);
  EXPECT_EQ(g_ui_animation_counter, 1) << "the editing view waits while the panel slides";

  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  EXPECT_EQ(panel->frame().origin.x, root.size.width - 250) << "resting at the right edge";
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(g_ui_animation_counter, 0);

  pressTopBarButton(TopToolBarView::kChangesTag);
  EXPECT_EQ(g_ui_animation_counter, 1);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  EXPECT_TRUE(panels.madePanel.expired()) << "the closed panel left the root view";
  EXPECT_EQ(g_ui_animation_counter, 0);
}

TEST_F(EditingRootMenuHistoryPanels, ClosingThePanelLeavesTheToolOnlyAfterARowWasChosen) {
  openPhoto();
  for (const bool rowChosen : {false, true}) {
    SCOPED_TRACE(rowChosen ? "a row chosen" : "no row chosen");
    choose(EditingRootMenu::KToolRemoval, 0);
    ASSERT_EQ(activeEngineMenu(), 3);
    pressTopBarButton(TopToolBarView::kChangesTag);
    mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
    if (rowChosen) rootMenu.revertToHistoryItemFromPanel(0);
    ASSERT_TRUE(pumpUntilIdle());
    pressTopBarButton(TopToolBarView::kChangesTag);
    mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
    if (rowChosen) {
      EXPECT_EQ(activeEngineMenu(), 1);
      EXPECT_EQ(rootMenu.getNewTool(), EditingRootMenu::KToolIdle);
      EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
    } else {
      EXPECT_EQ(activeEngineMenu(), 3) << "closing alone keeps the tool";
    }
  }
}

TEST_F(EditingRootMenuHistoryPanels, TheExportButtonSlidesTheHistoryPanelOutBeforeTheScreenIsPresented) {
  host.pushWorkViewController();
  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);

  pressTopBarButton(TopToolBarView::kExportTag);
  EXPECT_EQ(host.navigation.presentedViewController(), nullptr) << "not before the panel is out";
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  EXPECT_TRUE(panels.madePanel.expired());
  ASSERT_NE(screens.madeIPad, nullptr);
  EXPECT_EQ(host.navigation.presentedViewController(), screens.madeIPad);
  EXPECT_EQ(screens.madeIPad->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  EXPECT_EQ(rootMenu.getExportViewIPadFormat(), "PNG");
  EXPECT_EQ(rootMenu.getExportViewIPadHPGQuality(), 90);
  EXPECT_EQ(g_ui_animation_counter, 0);
}

TEST_F(EditingRootMenuHistoryPanels, HomeClosesTheSidePanel) {
  pressTopBarButton(TopToolBarView::kChangesTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideInDuration + 0.05);
  pressTopBarButton(TopToolBarView::kHomeTag);
  mainLoop.advance(EditingRootMenu::KSidePanelSlideOutDuration + 0.05);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
}

TEST_F(EditingRootMenuHistoryPanels, WithoutAMakerTheChangesButtonOpensNothing) {
  HistoryPanelsMaker::install(nullptr);
  pressTopBarButton(TopToolBarView::kChangesTag);
  EXPECT_EQ(rootMenu.getSidePanel(), nullptr);
  EXPECT_EQ(g_ui_animation_counter, 0);
}

struct EditingRootMenuHistoryStripCase {
  const char* name;
  ui::Size root;
  // Where the strip rests once it slid in.
  ui::Rect shown;
  bool turnedToLandscape;
};

class EditingRootMenuHistoryStrip : public EditingRootMenuHistoryPanels,
                                    public testing::WithParamInterface<EditingRootMenuHistoryStripCase> {
 protected:
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 480, 2)};
};

TEST_P(EditingRootMenuHistoryStrip, SlidesInAndABackgroundTapAfterARevertLeavesTheToolAndTakesItAway) {
  openPhoto();
  choose(EditingRootMenu::KToolRemoval, 0);
  screen->view().setFrame(ui::Rect({0, 0}, GetParam().root));
  // The bars' own slides end first.
  mainLoop.advance(1);
  ASSERT_EQ(g_ui_animation_counter, 0);
  const std::vector<std::string> made = {"makeHistoryViewPanel " + std::to_string(rootMenu.getHistoryItemsCount()),
                                         "setActiveItemAtIndex " + std::to_string(rootMenu.getHistoryActiveIndex())};

  rootMenu.showIPhoneHistory();
  HistoryStripPanel* strip = rootMenu.getHistoryStripPanel();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(g_ui_animation_counter, 1);
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  EXPECT_EQ(strip->frame(), GetParam().shown);
  std::vector<std::string> expected = made;
  if (GetParam().turnedToLandscape) expected.push_back("updateToLandscapeOrientationWithSize 480x320 44");
  EXPECT_EQ(panels.log, expected);
  EXPECT_EQ(g_ui_animation_counter, 0);

  rootMenu.revertToHistoryItemFromPanel(0);
  ASSERT_TRUE(pumpUntilIdle());
  panels.log.clear();
  rootMenu.onHistoryBgTap();
  mainLoop.advance(EditingRootMenu::KHistoryStripSlideDuration + 0.05);
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(panels.log, std::vector<std::string>{"hideBgView"});
  EXPECT_EQ(rootMenu.getHistoryStripPanel(), nullptr);
  EXPECT_TRUE(panels.madeStrip.expired());
  EXPECT_EQ(activeEngineMenu(), 1);
  EXPECT_EQ(rootMenu.getCurrentToolType(), EditingRootMenu::KToolIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, EditingRootMenuHistoryStrip,
    testing::Values(EditingRootMenuHistoryStripCase{"Portrait", {320, 480}, ui::Rect(0, 480 - 225, 320, 225), false},
                    EditingRootMenuHistoryStripCase{
                        "Landscape", {480, 320}, ui::Rect(480 - 120, 44, 120, 320 - 44), true}),
    [](const testing::TestParamInfo<EditingRootMenuHistoryStripCase>& info) { return info.param.name; });

}  // namespace
}  // namespace editing_root_menu_test
