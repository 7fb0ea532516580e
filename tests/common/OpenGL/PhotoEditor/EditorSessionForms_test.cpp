// Session forms of the tiled image, the layers and the layer array: written text and round trips.
#include "EditorTest.h"
#include "PhotoEditorImplTestApi.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArrayImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "SessionText.h"

#include <memory>

namespace {

using mendora_test::patternPixels;
using mendora_test::readSession;
using mendora_test::writeSession;

class EditorSessionForms : public mendora_test::EditorTest {
 protected:
  static void SetUpTestSuite() { registerPhotoEditorSessionTypes(); }
};

std::vector<uint8_t> readAll(const ImageSplit& image) {
  std::vector<uint8_t> pixels(static_cast<size_t>(image.image_width) * image.image_height * 4);
  image.getPixelsInRect(pixels.data(), 0, 0, image.image_width, image.image_height, 0, false);
  return pixels;
}

// A 2 x 2 tiled image whose tiles 0 and 3 have textures; every tile has an undo file.
struct TwoByTwo {
  TwoByTwo() {
    image.setPixelsInRect(pixels.data(), 0, 0, 600, 600, 0, false, nullptr, false);
    image.saveUndoFiles(0, 0);
    image.releaseTexture(1);
    image.releaseTexture(2);
  }
  ImageSplit image{600, 600, 512};
  std::vector<uint8_t> pixels = patternPixels(600, 600, 3);
};

TEST_F(EditorSessionForms, TiledImageStoresUndoFilesAndWhichTilesHadTextures) {
  TwoByTwo source;
  const std::string text = writeSession("image", source.image);
  EXPECT_NE(text.find("value=\"( 4 1 0 0 1 )\""), std::string::npos) << text;
  const std::string ids = "( 4 " + std::to_string(source.image.texture_presave_index[0]) + " " +
                          std::to_string(source.image.texture_presave_index[1]) + " " +
                          std::to_string(source.image.texture_presave_index[2]) + " " +
                          std::to_string(source.image.texture_presave_index[3]) + " )";
  EXPECT_NE(text.find(ids), std::string::npos) << text;
  EXPECT_NE(text.find("<num_w type=\"int\" value=\"2\"/>"), std::string::npos) << text;

  ImageSplit restored;
  ASSERT_TRUE(readSession(text, "image", restored));
  EXPECT_TRUE(restored.isSameGeometry(source.image));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(restored.texture_presave_index[i], source.image.texture_presave_index[i]);
  EXPECT_EQ(restored.m_texture_arr[0], source.image.m_texture_arr[0]) << "the live texture is shared";
  EXPECT_EQ(restored.m_texture_arr[1], 0u);
  EXPECT_EQ(restored.getNumMissingTextures(), 2);

  restored.loadMissingTextures(0, 0);
  EXPECT_EQ(readAll(restored), source.pixels);
  source.image.releaseTexturesAndUndoFiles();
  EXPECT_TRUE(store().deleted.empty()) << "the restored image holds its own undo-file references";
}

TEST_F(EditorSessionForms, FewerStoredIdsThanTilesLeaveTheRestEmpty) {
  TwoByTwo source;
  std::string text = writeSession("image", source.image);
  const std::string ids = "( 4 " + std::to_string(source.image.texture_presave_index[0]) + " ";
  const size_t at = text.find(ids);
  ASSERT_NE(at, std::string::npos);
  const size_t end = text.find(')', at);
  text.replace(at, end + 1 - at, "( 1 " + std::to_string(source.image.texture_presave_index[0]) + " )");
  text.replace(text.find("( 4 1 0 0 1 )"), 13, "( 1 1 )");

  ImageSplit restored;
  ASSERT_TRUE(readSession(text, "image", restored));
  EXPECT_NE(restored.m_texture_arr[0], 0u);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(restored.texture_presave_index[i], 0) << "tile " << i;
    EXPECT_EQ(restored.m_texture_arr[i], 0u) << "tile " << i;
  }
}

TEST_F(EditorSessionForms, GridBeyondTheTileLimitReadsAsAnEmptyImage) {
  ImageSplit source(100, 100, 512);
  std::string text = writeSession("image", source);
  const std::string columns = "<num_w type=\"int\" value=\"1\"/>";
  ASSERT_NE(text.find(columns), std::string::npos) << text;
  text.replace(text.find(columns), columns.size(), "<num_w type=\"int\" value=\"513\"/>");

  ImageSplit restored;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(readSession(text, "image", restored));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ImageSplit: 513 x 1 tiles of 512 pixels exceed the 512 tiles"), std::string::npos) << log;
  EXPECT_EQ(restored.num_w, 0);
  EXPECT_EQ(restored.getNumTextures().y, 0);
}

TEST_F(EditorSessionForms, LayerArrayRecreatesItsImageLayers) {
  TwoByTwo source;
  source.image.loadMissingTextures(0, 0);
  PhotoEditorLayerArrayImpl array;
  array.insertLayer(PhotoEditorLayer::createImageLayerFromTextures(&source.image), 0);
  array.insertLayer(new ImageSplitLayer(7), 1);
  array.getLayer(0)->moveLayer({0, 0}, {12, -4}, 0, 2.0f);
  array.setCurrentLayer(1);
  array.setCanvasSize(600, 600);
  array.setCanvasDpi(300);
  const std::string text = writeSession("layers", array);
  EXPECT_NE(text.find("vector(PhotoEditorLayer)"), std::string::npos) << text;
  EXPECT_NE(text.find("type=\"ImageSplitLayer\""), std::string::npos) << text;

  PhotoEditorImplTestApi::setLayerIdSequence(editor(), 40);
  PhotoEditorLayerArrayImpl restored;
  ASSERT_TRUE(readSession(text, "layers", restored));
  ASSERT_EQ(restored.getNumLayers(), 2);
  EXPECT_EQ(restored.getCurrentLayerIndex(), 1);
  EXPECT_EQ(restored.getCanvasWidth(), 600);
  EXPECT_EQ(restored.getCanvasDpi(), 300);
  EXPECT_EQ(restored.getLayer(0)->getLayerId(), array.getLayer(0)->getLayerId()) << "the stored id wins";
  EXPECT_EQ(restored.getLayer(1)->getLayerId(), 7);
  const vect2<float> moved = restored.getLayer(0)->layerToImage({1, 1});
  EXPECT_FLOAT_EQ(moved.x, 14);
  EXPECT_FLOAT_EQ(moved.y, -2);
  EXPECT_FLOAT_EQ(restored.getLayer(0)->imageToLayer({14, -2}).x, 1);
  EXPECT_EQ(readAll(*restored.getLayer(0)->getImageSplit()), source.pixels);
}

}  // namespace
