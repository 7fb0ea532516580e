// The image array of the desktop and its images: index moves, index checks and session forms.
#include "HistoryTest.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorImage.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageArrayImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorToolFactory.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "SessionText.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using mendora_test::readSession;
using mendora_test::writeSession;
using testing::ElementsAreArray;

// Gives a heap image with only its id set. Tests tell images apart by id alone, and whoever
// receives the pointer, the array or the caller, owns the image.
PhotoEditorImage* imageWithId(int id) {
  auto* image = new PhotoEditorImage;
  image->id = id;
  return image;
}

// An array of images with ids 0 ... count - 1 and the given current index.
std::unique_ptr<PhotoEditorImageArray> arrayOf(int count, int current) {
  // Each id is inserted at its own index, so the array reads 0, 1, ..., count - 1 in order. The
  // current index is set only when there are images, because on an empty array every index lies
  // outside the checked range and would stop the process.
  std::unique_ptr<PhotoEditorImageArray> array(PhotoEditorImageArray::createImageArray());
  for (int id = 0; id < count; ++id) array->insertImage(imageWithId(id), id);
  if (count > 0) array->setCurrentImage(current);
  return array;
}

// Reads the ids in index order, so one comparison checks both which images are held and their
// order.
std::vector<int> idsOf(PhotoEditorImageArray& array) {
  std::vector<int> ids;
  for (int i = 0; i < array.getNumImages(); ++i) ids.push_back(array.getImage(i)->id);
  return ids;
}

// One table row: build count images with the given current index, run operation, then expect the
// ids in ids and the current index expectedCurrent.
struct IndexMove {
  const char* name;
  int count;
  int current;
  std::function<void(PhotoEditorImageArray&)> operation;
  std::vector<int> ids;
  int expectedCurrent;
};

// Worked case InsertBeforeTheCurrentMovesIt: ids {0, 1} with current 1 point at id 1. Inserting id
// 7 at 0 gives {7, 0, 1}, so the current index follows id 1 to 2. In MovingTheCurrentToTheEnd the
// target 3 equals the count, which places id 0 after the rest at index 2. The lambdas delete
// removed images because removeImage hands them back to the caller.
const IndexMove KIndexMoves[] = {
    {"InsertIntoEmptyMakesItCurrent", 0, 0, [](PhotoEditorImageArray& a) { a.insertImage(imageWithId(7), 0); }, {7},
     0},
    {"InsertAtTheEndAppends", 2, 1, [](PhotoEditorImageArray& a) { a.insertImage(imageWithId(7), 2); }, {0, 1, 7},
     1},
    {"InsertBeforeTheCurrentMovesIt", 2, 1, [](PhotoEditorImageArray& a) { a.insertImage(imageWithId(7), 0); },
     {7, 0, 1}, 2},
    // The first image stays current rather than the index falling before the list.
    {"RemovingTheFirstWhileCurrentKeepsTheFirstCurrent", 3, 0,
     [](PhotoEditorImageArray& a) { delete a.removeImage(0); }, {1, 2}, 0},
    {"RemovingBeforeTheCurrentMovesItDown", 3, 2, [](PhotoEditorImageArray& a) { delete a.removeImage(1); }, {0, 2},
     1},
    {"RemovingTheCurrentMakesThePreviousCurrent", 3, 2, [](PhotoEditorImageArray& a) { delete a.removeImage(2); },
     {0, 1}, 1},
    {"RemovingAfterTheCurrentKeepsIt", 3, 0, [](PhotoEditorImageArray& a) { delete a.removeImage(2); }, {0, 1}, 0},
    {"RemovingTheLastImageLeavesIndexZero", 1, 0, [](PhotoEditorImageArray& a) { delete a.removeImage(0); }, {}, 0},
    {"MovingTheCurrentToTheFront", 3, 2, [](PhotoEditorImageArray& a) { a.changeImageOrder(2, 0); }, {2, 0, 1}, 0},
    {"MovingTheCurrentToTheEnd", 3, 0, [](PhotoEditorImageArray& a) { a.changeImageOrder(0, 3); }, {1, 2, 0}, 2},
    {"MovingAnotherImageKeepsTheIndexMoves", 3, 1, [](PhotoEditorImageArray& a) { a.changeImageOrder(0, 2); },
     {1, 0, 2}, 0},
};

// Empty fixture; each row of KIndexMoves arrives through GetParam().
class ImageArrayIndexMoves : public testing::TestWithParam<IndexMove> {};

TEST_P(ImageArrayIndexMoves, LeaveTheCurrentIndexInsideTheList) {
  std::unique_ptr<PhotoEditorImageArray> array = arrayOf(GetParam().count, GetParam().current);
  // The operation runs on an array built fresh for this row, so rows never share state.
  GetParam().operation(*array);
  EXPECT_THAT(idsOf(*array), ElementsAreArray(GetParam().ids));
  EXPECT_EQ(array->getCurrentImageIndex(), GetParam().expectedCurrent);
}

// The generator names each case after its row, so row names must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, ImageArrayIndexMoves, testing::ValuesIn(KIndexMoves),
                         [](const testing::TestParamInfo<IndexMove>& info) { return std::string(info.param.name); });

TEST(ImageArray, LookupsFindImagesByIdAndAnEmptyListAnswersNull) {
  std::unique_ptr<PhotoEditorImageArray> empty = arrayOf(0, 0);
  EXPECT_EQ(empty->getImage(5), nullptr);
  EXPECT_EQ(empty->getCurrentImage(), nullptr);
  EXPECT_EQ(empty->getCurrentImageIndex(), 0);

  std::unique_ptr<PhotoEditorImageArray> array = arrayOf(3, 1);
  // Gives index 2 the id 1 as well, so the id appears twice and findImageIndex must answer the
  // lower index.
  array->getImage(2)->id = 1;
  EXPECT_EQ(array->findImageIndex(1), 1) << "the first image with the id";
  EXPECT_EQ(array->findImage(1), array->getImage(1));
  EXPECT_EQ(array->findImage(9), nullptr);
  EXPECT_EQ(array->findImageIndex(9), -1);
  EXPECT_EQ(array->getImageIndex(array->getImage(0)), 0);
  // A null pointer is found nowhere and answers -1, like an unknown id.
  EXPECT_EQ(array->getImageIndex(nullptr), -1);
  EXPECT_EQ(array->getCurrentImage(), array->getImage(1));
  // The unique_ptr takes the removed image and deletes it at the end of the test; the array is
  // left holding ids {1, 1}.
  std::unique_ptr<PhotoEditorImage> removed(array->removeImage(0));
  EXPECT_EQ(removed->id, 0) << "the caller owns the removed image";
}

TEST(ImageArray, IndexesOutsideTheListStopTheProcess) {
  // The threadsafe style starts each death statement in a fresh run of the test binary instead of
  // forking, which suits a process that may hold other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::unique_ptr<PhotoEditorImageArray> array = arrayOf(2, 0);
  // Get, set and remove check the half-open range [0, count): with 2 images, the values 5, -1 and
  // 2 all fall outside it.
  EXPECT_DEATH(array->getImage(5), "Image index 5 is out of range \\[0,2\\)");
  EXPECT_DEATH(array->setCurrentImage(-1), "Image index -1 is out of range \\[0,2\\)");
  EXPECT_DEATH(array->removeImage(2), "Image index 2 is out of range \\[0,2\\)");
  // Insert checks the closed range [0, count] because inserting at count appends; 3 is one past
  // that. The null image is never used, since the index check stops the process first.
  EXPECT_DEATH(array->insertImage(nullptr, 3), "insert image index 3 is out of range \\[0,2\\]");
}

class ImageArraySession : public mendora_test::HistoryTest {};

TEST_F(ImageArraySession, ReadingReplacesTheImagesAndKeepsTheCurrentIndexInsideTheList) {
  std::unique_ptr<PhotoEditorImageArray> stored = arrayOf(2, 1);
  const std::string text = writeSession("images", *stored);
  EXPECT_NE(text.find("<images type=\"vector(PhotoEditorImage)\">"), std::string::npos) << text;
  // The vector is written before the current index, so a reader meets the images first and can
  // check the stored index against their new count.
  EXPECT_LT(text.find("<images "), text.find("<current_image type=\"int\" value=\"1\"/>")) << text;

  // Each pair is a stored index and the index expected after reading. The value 1 lies inside [0,
  // 2) and stays, while 5 and -1 lie outside and come back as 0.
  for (const auto& [current, expected] : {std::pair{"1", 1}, std::pair{"5", 0}, std::pair{"-1", 0}}) {
    std::string edited = text;
    const std::string entry = "<current_image type=\"int\" value=\"1\"/>";
    // Swaps only the current_image entry in the written text; the image list stays as written.
    edited.replace(edited.find(entry), entry.size(),
                   std::string("<current_image type=\"int\" value=\"") + current + "\"/>");
    // Starting from three images with current 2 shows two things: reading replaces the list rather
    // than adding to it, and the old index 2, which lies outside the two new images, is not kept.
    std::unique_ptr<PhotoEditorImageArray> restored = arrayOf(3, 2);
    ASSERT_TRUE(readSession(edited, "images", *restored));
    EXPECT_THAT(idsOf(*restored), ElementsAreArray({0, 1})) << "the three images held were replaced";
    EXPECT_EQ(restored->getCurrentImageIndex(), expected) << "stored " << current;
  }
}

// Makes the test tool for the desktop menu and installs itself for its lifetime.
class DesktopToolFactory : public PhotoEditorToolFactory {
 public:
  // Installs this factory and keeps the one it replaced. The destructor puts that one back, so
  // nested factories must end in reverse order of creation.
  DesktopToolFactory() : m_previous(installPhotoEditorToolFactory(this)) {}
  ~DesktopToolFactory() override { installPhotoEditorToolFactory(m_previous); }
  bool hasTool(EActiveMenu menu) const override { return menu == KMenuDesktop; }
  // Each call hands out a new HistoryTestTool, which the caller takes over.
  PhotoEditorTool* createTool(EActiveMenu) override { return new mendora_test::HistoryTestTool; }

 private:
  PhotoEditorToolFactory* m_previous;
};

TEST_F(ImageArraySession, AnImageComesBackWithItsLayersOriginalAndAHistoryBoundToTheDesktop) {
  DesktopToolFactory tools;
  // The desktop menu makes the editor create this factory's HistoryTestTool, which is what the
  // static_cast below relies on.
  ASSERT_TRUE(editor().switchToMenu(KMenuDesktop, false));
  auto* desktop = static_cast<mendora_test::HistoryTestTool*>(editor().getDesktopTool());
  // A 120 x 120 layer filled with pattern 1; these are the pixels the undo must bring back.
  addImageLayer(120, 120, 1);
  auto image = std::make_unique<PhotoEditorImage>();
  image->id = 4;
  image->shift_x = -3;
  image->orig_width = 1200;
  image->orig_height = 900;
  image->small_orig_image = std::make_unique<ImageSplit>();
  // The small original copies the layer's tiles without their textures.
  image->small_orig_image->copyWithoutTextures(*editor().getLayer(0)->getImageSplit());
  image->undo_redo = std::make_unique<UndoRedoQueue>();
  // The queue is bound to the desktop tool before any record is added, so its undo reaches that
  // tool.
  image->undo_redo->initUndoRedoQueue(desktop);
  desktop->brush = 6;
  paint(0, 0, 0, 30, 30, 2);
  // Records the painted layer in the queue; the restored copy is expected to hold 2 records.
  image->undo_redo->addChangedLayerActions(0, 0, true);
  image->layers = editor().getLayerArray()->cloneWithoutTextures();

  const std::string text = writeSession("image", *image);
  // The keys in the order the image writes its fields: id, shift_x, small original, original size,
  // layers, history.
  const std::vector<std::string> keys = {"<id ", "<shift_x ", "name=\"small_orig_image\"", "<orig_width ",
                                         "<orig_height ", "name=\"layers\"", "name=\"undo_redo\""};
  for (size_t i = 1; i < keys.size(); ++i)
    EXPECT_LT(text.find(keys[i - 1]), text.find(keys[i])) << keys[i - 1] << " before " << keys[i];

  auto restored = std::make_unique<PhotoEditorImage>();
  ASSERT_TRUE(readSession(text, "image", *restored));
  // The original is dropped before the check, so any file shared with the restored image would
  // show up as a deletion.
  image.reset();
  EXPECT_TRUE(deletionsSince(0).empty()) << "the restored image holds its own references";
  EXPECT_EQ(restored->id, 4);
  EXPECT_EQ(restored->shift_x, -3);
  EXPECT_EQ(restored->orig_width, 1200);
  EXPECT_EQ(restored->orig_height, 900);
  ASSERT_NE(restored->small_orig_image, nullptr);
  EXPECT_EQ(restored->small_orig_image->num_w, 2);
  ASSERT_NE(restored->layers, nullptr);
  EXPECT_EQ(restored->layers->getNumLayers(), 1);
  ASSERT_NE(restored->undo_redo, nullptr);
  EXPECT_EQ(restored->undo_redo->getNumRecords(), 2);
  // The history works on the editor and on the desktop tool it was bound to.
  EXPECT_TRUE(restored->undo_redo->doUndo());
  EXPECT_EQ(pixelsOf(0), mendora_test::patternPixels(120, 120, 1));
  EXPECT_EQ(desktop->brush, 0);
  // Deleting the image releases everything it held: the check at the end finds every file deleted once.
}

}  // namespace
