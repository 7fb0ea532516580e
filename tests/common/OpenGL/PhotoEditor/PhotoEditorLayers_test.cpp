// Layers and the layer array: ids, transforms, ordering of the stack, canvas and texture housekeeping.
#include "EditorTest.h"
#include "PhotoEditorImplTestApi.h"
#include "PointExpectations.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArrayImpl.h"

#include <memory>

namespace {

using mendora_test::expectPoint;
using mendora_test::patternPixels;
using Layers = mendora_test::EditorTest;

// An array of `count` empty image layers with ids 1 ... count.
std::unique_ptr<PhotoEditorLayerArray> arrayOf(int count) {
  // Exercises image layers and the layer array through their public calls. The helpers build
  // arrays of plain layers with ids 1 to count, list the ids in stack order, and make tiled images
  // whose pixels live only in undo files so that texture loading has work to do. The layer tests
  // cover id assignment, the pivot, scale, rotate and shift mapping and its inverse, the pushed GL
  // matrix, cloning and geometry comparison. The array tests cover how the current index follows
  // inserts, removals and reorders, progress reports while missing textures load, and canvas size,
  // dpi, cloning and clearing.
  std::unique_ptr<PhotoEditorLayerArray> array(PhotoEditorLayerArray::createLayerArray());
  // Each layer goes in at index i, the current end, so the array order matches the ids 1 to count.
  for (int i = 0; i < count; ++i) array->insertLayer(new ImageSplitLayer(i + 1), i);
  return array;
}

std::vector<int> layerIds(PhotoEditorLayerArray& array) {
  std::vector<int> ids;
  // Walks indices 0 to getNumLayers() - 1, so the ids come out in the array's stack order.
  for (int i = 0; i < array.getNumLayers(); ++i) ids.push_back(array.getLayer(i)->getLayerId());
  return ids;
}

// A tiled image whose tiles all have undo files and no textures.
std::unique_ptr<ImageSplit> droppedImage(int width, int height) {
  // Tiles are 512 pixels wide, so the 1100-pixel image used below splits into three tiles across
  // and the 10-pixel image into one.
  auto image = std::make_unique<ImageSplit>(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, width);
  image->setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  // Saving undo files and then destroying the textures leaves each tile reachable only through its
  // undo file, which is what the array's missing-texture loading reads back.
  image->saveUndoFiles(0, 0);
  image->destroyTextures();
  return image;
}

TEST_F(Layers, NegativeIdDrawsTheNextIdOfTheEditor) {
  // With the sequence at 4, a layer given -1 takes the next id, 5, and advances the sequence; a
  // positive id is kept as given and leaves the sequence at 5.
  PhotoEditorImplTestApi::setLayerIdSequence(editor(), 4);
  EXPECT_EQ(ImageSplitLayer(-1).getLayerId(), 5);
  EXPECT_EQ(ImageSplitLayer(9).getLayerId(), 9);
  EXPECT_EQ(PhotoEditorImplTestApi::layerIdSequence(editor()), 5);
}

TEST_F(Layers, MovingRotatesAndScalesAboutThePivotThenShifts) {
  ImageSplitLayer layer(1);
  // Pivot (10, 20), no shift, scale 2: layer point (11, 20) is 1 right of the pivot, becomes 2
  // right after scaling and so lands on image (12, 20); imageToLayer undoes it.
  layer.moveLayer({10, 20}, {0, 0}, 0, 2.0f);
  expectPoint(layer.layerToImage({11, 20}), 12, 20);
  expectPoint(layer.imageToLayer({12, 20}), 11, 20);

  ImageSplitLayer moved(2);
  // At scale 1 with no turn the pivot has no effect, and the point moves by the shift alone, (0,
  // 0) -> (5, -3).
  moved.moveLayer({50, 50}, {5, -3}, 0, 1.0f);
  expectPoint(moved.layerToImage({0, 0}), 5, -3);

  ImageSplitLayer turned(3);
  // Point (20, 10) is 10 from pivot (10, 10); a 90-degree turn keeps that distance and puts it on
  // the line x = 10 whichever way it turns, and the round trip checks the inverse.
  turned.moveLayer({10, 10}, {0, 0}, 90, vect2<float>{1, 1});
  const vect2<float> corner = turned.layerToImage({20, 10});
  expectPoint(turned.imageToLayer(corner), 20, 10);
  EXPECT_NEAR(std::abs(corner.x - 10) + std::abs(corner.y - 10), 10, 1e-4f) << "stays 10 from the pivot";
  EXPECT_NEAR(corner.x, 10, 1e-4f) << "a quarter turn";
}

TEST_F(Layers, PushedTransformationDrawsLayerPixelsOntoTheCanvasUntilPopped) {
  ImageSplitLayer layer(1);
  // Shift (5, -3) at scale 2 about the origin, over a modelview that already holds a 100-pixel
  // translation for the canvas's place on screen.
  layer.moveLayer({0, 0}, {5, -3}, 0, 2.0f);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  MyGL::translateF(100, 0, 0);  // the canvas on the screen
  const matr4 screen = MyGL::getViewMatrix();

  // The layer's transform is multiplied onto the canvas matrix rather than replacing it, and a
  // single popMatrix must bring back the exact earlier matrix.
  layer.pushLayerTransformation();
  const vect4<float> onScreen = vect4<float>{1, 1, 0, 1} * MyGL::getViewMatrix();
  EXPECT_NEAR(onScreen.x, 107, 1e-4f);  // layer (1, 1) -> canvas (7, -1) -> screen (107, -1)
  EXPECT_NEAR(onScreen.y, -1, 1e-4f);
  MyGL::popMatrix();
  EXPECT_EQ(MyGL::getViewMatrix(), screen);
}

TEST_F(Layers, SingularTransformLeavesTheLayerAlone) {
  ImageSplitLayer layer(1);
  layer.moveLayer({0, 0}, {7, 8}, 0, 1.0f);
  // An all-zero matrix has no inverse; setTransform refuses it, so the earlier shift of (7, 8)
  // still holds in both directions.
  matr4 zero = identityMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) zero(r, c) = 0;
  // Stderr is captured only to keep the refusal's message out of the test output.
  testing::internal::CaptureStderr();
  layer.setTransform(zero);
  testing::internal::GetCapturedStderr();
  expectPoint(layer.layerToImage({0, 0}), 7, 8);
  expectPoint(layer.imageToLayer({7, 8}), 0, 0);
}

TEST_F(Layers, BoundingImageOfAMovedLayerTruncatesItsCorners) {
  // A 100 x 50 layer shifted by (10.5, -20): the bounding image keeps the size, and the fractional
  // left edge 10.5 comes out as 10.
  std::unique_ptr<ImageSplit> source = std::make_unique<ImageSplit>(100, 50, 512);
  std::unique_ptr<ImageSplitLayer> layer(ImageSplitLayer::createImageLayerFromTextures(source.get()));
  layer->moveLayer({0, 0}, {10.5f, -20}, 0, 1.0f);
  int left = 0, top = 0;
  std::unique_ptr<ImageSplit> box(layer->createImsplitForLayer(&left, &top));
  EXPECT_EQ(box->image_width, 100);
  EXPECT_EQ(box->image_height, 50);
  EXPECT_EQ(left, 10);
  EXPECT_EQ(top, -20);
  // The bounding image is a new one with no texture allocated for its first tile.
  EXPECT_EQ(box->m_texture_arr[0], 0u);
}

TEST_F(Layers, ImageLayersShareTilesAndCloneWithoutTextures) {
  // 600 pixels wide with 512-pixel tiles gives two tiles, which is why the clone reports two
  // missing textures.
  ImageSplit source(600, 20, 512);
  std::vector<uint8_t> pixels = patternPixels(600, 20, 1);
  source.setPixelsInRect(pixels.data(), 0, 0, 600, 20, 0, false, nullptr, false);

  // The layer takes the editor's next id, 1 in a fresh fixture, and uses the source's tile
  // textures rather than copies of them.
  std::unique_ptr<ImageSplitLayer> layer(ImageSplitLayer::createImageLayerFromTextures(&source));
  EXPECT_EQ(layer->getLayerId(), 1) << "a new id";
  EXPECT_EQ(layer->getImageSplit()->m_texture_arr[1], source.m_texture_arr[1]);
  EXPECT_EQ(layer->getWidth(), 600);
  EXPECT_EQ(layer->getHeight(), 20);
  layer->moveLayer({0, 0}, {3, 4}, 0, 1.0f);

  // The clone keeps the id, the transform and each tile's undo-file index but holds no texture
  // names, so every tile counts as missing; compared with the original it shows no geometry or
  // state change.
  std::unique_ptr<PhotoEditorLayer> clone(layer->cloneWithoutTextures());
  EXPECT_EQ(clone->getLayerId(), layer->getLayerId());
  expectPoint(clone->layerToImage({0, 0}), 3, 4);
  EXPECT_EQ(clone->getImageSplit()->m_texture_arr[0], 0u);
  EXPECT_EQ(clone->getImageSplit()->texture_presave_index[0], layer->getImageSplit()->texture_presave_index[0]);
  EXPECT_EQ(clone->getNumMissingTextures(), 2);
  EXPECT_FALSE(layer->isGeometryChanged(clone.get()));
  EXPECT_FALSE(layer->isLayerStateChanged(clone.get()));

  ImageSplitLayer other(7);
  // Geometry counts as changed both for a layer with another id and for one with the same id whose
  // image has another size.
  EXPECT_TRUE(layer->isGeometryChanged(&other)) << "another layer";
  ImageSplitLayer sameId(layer->getLayerId());
  EXPECT_TRUE(layer->isGeometryChanged(&sameId)) << "an image of another geometry";
}

TEST_F(Layers, InsertingAndRemovingKeepTheCurrentLayer) {
  // Inserting before the current layer moves it up one index so that it still names layer 1;
  // findLayer maps an id to its index, or -1 when absent.
  std::unique_ptr<PhotoEditorLayerArray> array = arrayOf(1);
  EXPECT_EQ(array->getCurrentLayerIndex(), 0);
  array->insertLayer(new ImageSplitLayer(2), 0);
  EXPECT_EQ(array->getCurrentLayerIndex(), 1);
  EXPECT_EQ(array->getCurrentLayer()->getLayerId(), 1);
  EXPECT_EQ(array->findLayer(2), 0);
  EXPECT_EQ(array->findLayer(3), -1);

  // Layer 3 goes to the end at index 2; removing index 0 from [2, 1, 3] while index 1 is current
  // drops the current index to 0, still naming layer 1.
  array->insertLayer(new ImageSplitLayer(3), 2);
  array->setCurrentLayer(1);
  std::unique_ptr<PhotoEditorLayer> first(array->removeLayer(0));
  EXPECT_EQ(array->getCurrentLayerIndex(), 0) << "still layer 1";
  EXPECT_EQ(array->getCurrentLayer()->getLayerId(), 1);
}

TEST_F(Layers, RemovingTheCurrentLastLayerSelectsTheNewLastOne) {
  std::unique_ptr<PhotoEditorLayerArray> array = arrayOf(3);
  // Removing the current layer when it is the last moves the current index onto the new last one,
  // 1.
  array->setCurrentLayer(2);
  std::unique_ptr<PhotoEditorLayer> removed(array->removeLayer(2));
  EXPECT_EQ(removed->getLayerId(), 3);
  EXPECT_EQ(array->getCurrentLayerIndex(), 1);
  EXPECT_EQ(array->getCurrentLayer()->getLayerId(), 2);

  // The array is [1, 2] here; removing current index 0 keeps index 0, which now names layer 2, and
  // emptying the array leaves index 0 with a null current layer.
  array->setCurrentLayer(0);
  std::unique_ptr<PhotoEditorLayer> middle(array->removeLayer(0));
  EXPECT_EQ(array->getCurrentLayer()->getLayerId(), 2) << "the current layer that is not last names the next one";
  std::unique_ptr<PhotoEditorLayer> last(array->removeLayer(0));
  EXPECT_EQ(array->getCurrentLayerIndex(), 0) << "an empty array";
  EXPECT_EQ(array->getCurrentLayer(), nullptr);
}

TEST_F(Layers, ChangingTheOrderFollowsTheMovedCurrentLayer) {
  std::unique_ptr<PhotoEditorLayerArray> array = arrayOf(3);
  // The moved layer goes before the layer that was at the destination index: (0, 2) on [1, 2, 3]
  // puts layer 1 before layer 3, giving [2, 1, 3], and (2, 0) puts layer 3 first, giving [3, 2,
  // 1]; the current index follows layer 1 both times.
  array->changeLayerOrder(0, 2);
  EXPECT_EQ(layerIds(*array), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(array->getCurrentLayerIndex(), 1);
  array->changeLayerOrder(2, 0);
  EXPECT_EQ(layerIds(*array), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(array->getCurrentLayer()->getLayerId(), 1);
}

TEST(LayerArrayDeathTest, BadLayerIndexAborts) {
  // Bad indices abort with a message naming the index and the half-open range [0, count), while an
  // empty array's current layer is simply null.
  EXPECT_DEATH(PhotoEditorLayerArray::createLayerArray()->getLayer(0),
               "checkIndexException: LAYERS: Layer index 0 is out of range \\[0,0\\)");
  EXPECT_DEATH(PhotoEditorLayerArray::createLayerArray()->setCurrentLayer(-1),
               "LAYERS: Layer index -1 is out of range \\[0,0\\)");
  EXPECT_EQ(std::unique_ptr<PhotoEditorLayerArray>(PhotoEditorLayerArray::createLayerArray())->getCurrentLayer(),
            nullptr);
}

TEST_F(Layers, MissingTexturesShareTheProgressRangeByCount) {
  std::unique_ptr<PhotoEditorLayerArray> array(PhotoEditorLayerArray::createLayerArray());
  // One layer of one tile and one of three tiles, four missing textures in all.
  std::unique_ptr<ImageSplit> one = droppedImage(10, 10), three = droppedImage(1100, 10);
  array->insertLayer(PhotoEditorLayer::createImageLayerFromTextures(one.get()), 0);
  array->insertLayer(PhotoEditorLayer::createImageLayerFromTextures(three.get()), 1);

  // The range 0.2 to 0.8 is split evenly by texture count, 0.6 / 4 = 0.15 each, with a report
  // after every loaded texture: 0.35, 0.5, 0.65, 0.8.
  array->loadMissingTextures(0.2, 0.8);
  const std::vector<double> expected = {0.35, 0.5, 0.65, 0.8};
  ASSERT_EQ(ui().progress().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ui().progress()[i], expected[i], 1e-12);

  // Releasing GL resources makes all three tiles of the second layer missing again, and collecting
  // existing textures finds none alive to reuse.
  array->releaseGLResources();
  EXPECT_EQ(array->getLayer(1)->getNumMissingTextures(), 3);
  array->collectExistingTextures();
  EXPECT_EQ(array->getLayer(1)->getNumMissingTextures(), 3) << "nothing alive to collect";
  // A full reload reports four steps again; once nothing is missing a load reports no progress at
  // all.
  ui().clearCalls();
  array->loadMissingTextures(0, 1);
  EXPECT_EQ(ui().progress().size(), 4u);
  array->loadMissingTextures(0, 1);
  EXPECT_EQ(ui().progress().size(), 4u) << "nothing missing: no reports";
}

TEST_F(Layers, CanvasGrowsAndMovesLayersByItsLeadingEdges) {
  std::unique_ptr<PhotoEditorLayerArray> array = arrayOf(2);
  // setCanvasSize sets the size only; layers keep their place, so layer 0 still maps (0, 0) to (0,
  // 0).
  array->setCanvasSize(100, 50);
  EXPECT_EQ(array->getCanvasWidth(), 100);
  EXPECT_EQ(array->getCanvasHeight(), 50);
  expectPoint(array->getLayer(0)->layerToImage({0, 0}), 0, 0);

  // The width grows by 10 + 1 and the height by 5 + 2, 100 -> 111 and 50 -> 57, and every layer
  // shifts by the leading amounts (10, 5) so its content keeps its place relative to the old
  // canvas.
  array->changeCanvasSize(10, 5, 1, 2);
  EXPECT_EQ(array->getCanvasWidth(), 111);
  EXPECT_EQ(array->getCanvasHeight(), 57);
  expectPoint(array->getLayer(1)->layerToImage({0, 0}), 10, 5);
  expectPoint(array->getLayer(1)->imageToLayer({10, 5}), 0, 0);

  array->setCanvasDpi(300);
  // The clone carries dpi, size and layer order; clear() then empties the array and sets the dpi
  // back to 72.
  std::unique_ptr<PhotoEditorLayerArray> clone(array->cloneWithoutTextures());
  EXPECT_EQ(clone->getCanvasDpi(), 300);
  EXPECT_EQ(clone->getCanvasWidth(), 111);
  EXPECT_EQ(layerIds(*clone), layerIds(*array));
  array->clear();
  EXPECT_EQ(array->getNumLayers(), 0);
  EXPECT_EQ(array->getCanvasDpi(), 72);
}

TEST(ImageLayerDeathTest, CanvasScaleIsNotSupported) {
  // Image layers do not support canvas scaling, and the call aborts with that message.
  EXPECT_DEATH(ImageSplitLayer(1).changeCanvasScale(2, 2), "ImageSplitLayer::changeCanvasScale is not implemented");
}

}  // namespace
