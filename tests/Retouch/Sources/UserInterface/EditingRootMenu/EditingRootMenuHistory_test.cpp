// The history of changes the root menu reads from the engine: the thumbnails' side the engine asks
// for, the records the panels list, and no answer while a job holds the engine.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "EditingRootMenuTest.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/Image.h"

namespace editing_root_menu_test {
namespace {

// The engine's user-interface code for the thumbnails' side.
constexpr int kEditingRootMenuHistoryThumbnailSideCode = 155;

struct EditingRootMenuHistorySideCase {
  int width;
  int height;
  int side;
};

class EditingRootMenuHistorySide : public EditingRootMenuTest,
                                   public testing::WithParamInterface<EditingRootMenuHistorySideCase> {};

// Asked as the engine asks when it saves a history state: inside its scope, through its user
// interface.
TEST_P(EditingRootMenuHistorySide, IsTheFixedSideForEveryImageWithASideAndZeroWithout) {
  const EditingRootMenuHistorySideCase& sides = GetParam();
  double side = -1;
  screen->retouchView()->performInScope([&] {
    if (sides.width > 0 || sides.height > 0)
      getPhotoEditorHost()->getLayerArray()->setCanvasSize(sides.width, sides.height);
    side = getPhotoEditorHost()->getUserInterface()->doUICommand(kEditingRootMenuHistoryThumbnailSideCode, 0, 0);
  });
  ASSERT_TRUE(pumpUntilIdle());
  EXPECT_EQ(side, sides.side);
}

INSTANTIATE_TEST_SUITE_P(Images, EditingRootMenuHistorySide,
                         testing::Values(EditingRootMenuHistorySideCase{4000, 3000, 256},
                                         EditingRootMenuHistorySideCase{100, 5000, 256},
                                         EditingRootMenuHistorySideCase{7, 0, 256},
                                         EditingRootMenuHistorySideCase{0, 0, 0}));

// The desktop tool records and answers the history: its items, thumbnail sizes and current index.
class EditingRootMenuHistoryData : public EditingRootMenuTest {
 protected:
  EditingRootMenuHistoryData() {
    recordingTools = true;
    recordingDesktopHistory = true;
  }

  void SetUp() override {
    EditingRootMenuTest::SetUp();
    // The editor makes its desktop tool when it first enters the desktop.
    switchEngineTo(KMenuDesktop);
    history = dynamic_cast<mendora_test::RecordingHistoryTool*>(tools->lastMade[KMenuDesktop]);
    ASSERT_NE(history, nullptr);
    history->items = {"Original", "Removal", "Clone Stamp"};
    history->currentIndex = 1;
  }

  mendora_test::RecordingHistoryTool* history = nullptr;
};

TEST_F(EditingRootMenuHistoryData, EveryStateKeepsItsRowWhetherOrNotItsThumbnailBecomesAPicture) {
  // A picture, a thumbnail too wide for any picture, and no pixels at all.
  history->thumbnailSizes = {{3, 2}, {40000, 1}, {0, 0}};
  EXPECT_EQ(rootMenu.getHistoryItemsCount(), 3);
  EXPECT_EQ(rootMenu.getHistoryActiveIndex(), 1);

  const std::vector<HistoryItemRecord> items = rootMenu.getHistoryItems();
  ASSERT_EQ(items.size(), 3u) << "a row's position is the index a revert sends";
  EXPECT_EQ(items[0].title, "Original");
  EXPECT_EQ(items[1].title, "Removal");
  EXPECT_EQ(items[2].title, "Clone Stamp");
  ASSERT_NE(items[0].picture, nullptr);
  EXPECT_EQ(items[0].picture->pixelWidth(), 3);
  EXPECT_EQ(items[0].picture->pixelHeight(), 2);
  EXPECT_EQ(items[1].picture, nullptr);
  EXPECT_EQ(items[2].picture, nullptr);

  const std::optional<HistoryItemRecord> single = rootMenu.getHistoryItemData(1);
  ASSERT_TRUE(single.has_value());
  EXPECT_EQ(single->title, "Removal");
  EXPECT_EQ(single->picture, nullptr);
}

TEST_F(EditingRootMenuHistoryData, WhileAJobHoldsTheEngineTheQueriesAnswerNothingAndWaitForNothing) {
  std::promise<void> held;
  std::promise<void> released;
  std::thread job([&] {
    OpenGLRetouchView::Scope scope = screen->retouchView()->blockingScope();
    held.set_value();
    released.get_future().wait();
  });
  held.get_future().wait();
  EXPECT_EQ(rootMenu.getHistoryItemsCount(), 0);
  EXPECT_EQ(rootMenu.getHistoryActiveIndex(), -1);
  EXPECT_TRUE(rootMenu.getHistoryItems().empty());
  EXPECT_FALSE(rootMenu.getHistoryItemData(0).has_value());
  EXPECT_EQ(rootMenu.getCurrenAticropFrameWidth(), 0);
  released.set_value();
  job.join();

  EXPECT_EQ(rootMenu.getHistoryItemsCount(), 3) << "the engine answers again once the job let go";
  EXPECT_EQ(rootMenu.getHistoryItems().size(), 3u);
}

}  // namespace
}  // namespace editing_root_menu_test
