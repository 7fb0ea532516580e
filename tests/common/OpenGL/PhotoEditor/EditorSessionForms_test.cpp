// Session forms of the tiled image, the layers and the layer array: written text and round trips.
#include "EditorTest.h"
#include "PhotoEditorImplTestApi.h"
#include "OpenGL/PhotoEditor/ImageSplitLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArrayImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorSessionTypes.h"
#include "SessionText.h"

#include <memory>
#include <tuple>
#include <utility>

namespace {

using mendora_test::patternPixels;
using mendora_test::readSession;
using mendora_test::writeSession;

// Registers the editor's session types once, before any test of the suite, so that reading a
// session can create the stored objects, image layers included.
class EditorSessionForms : public mendora_test::EditorTest {
 protected:
  static void SetUpTestSuite() { registerPhotoEditorSessionTypes(); }
};

// The buffer holds four bytes per pixel for the whole image; the width is cast to size_t before
// multiplying so the product is not formed in int.
std::vector<uint8_t> readAll(const ImageSplit& image) {
  std::vector<uint8_t> pixels(static_cast<size_t>(image.image_width) * image.image_height * 4);
  image.getPixelsInRect(pixels.data(), 0, 0, image.image_width, image.image_height, 0, false);
  return pixels;
}

// Replaces the stored value of the first entry named `key` in a session text.
void setStoredValue(std::string& text, const std::string& key, const std::string& value) {
  // The space after the key keeps a key that is a prefix of another, such as num_w, from matching
  // a longer name. A failed ASSERT returns only from this helper, so the caller goes on with the
  // text unchanged.
  const size_t entry = text.find("<" + key + " ");
  ASSERT_NE(entry, std::string::npos) << key << " in " << text;
  // 7 is the length of value=" so `from` points at the first character of the value, which runs up
  // to the next quote.
  const size_t from = text.find("value=\"", entry) + 7;
  text.replace(from, text.find('"', from) - from, value);
}

// A 2 x 2 tiled image whose tiles 0 and 3 have textures; every tile has an undo file.
struct TwoByTwo {
  // 600 x 600 pixels with 512-pixel tiles make a 2 x 2 grid. Undo files are saved for all four
  // tiles before the textures of tiles 1 and 2 are dropped, so those two can only come back from
  // their files.
  TwoByTwo() {
    image.setPixelsInRect(pixels.data(), 0, 0, 600, 600, 0, false, nullptr, false);
    image.saveUndoFiles(0, 0);
    image.releaseTexture(1);
    image.releaseTexture(2);
  }
  ImageSplit image{600, 600, 512};
  std::vector<uint8_t> pixels = patternPixels(600, 600, 3);
};

// The flag list is written as its count and then one flag per tile, 4 then 1 0 0 1, and the
// undo-file ids follow the same count-first form.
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
  // The restored image takes the same texture name for tile 0 and leaves the dropped tiles at 0,
  // which getNumMissingTextures counts as 2.
  EXPECT_EQ(restored.m_texture_arr[0], source.image.m_texture_arr[0]) << "the live texture is shared";
  EXPECT_EQ(restored.m_texture_arr[1], 0u);
  EXPECT_EQ(restored.getNumMissingTextures(), 2);

  // Tiles 1 and 2 are rebuilt from their undo files, so the whole picture must match the source
  // pixels again.
  restored.loadMissingTextures(0, 0);
  EXPECT_EQ(readAll(restored), source.pixels);
  source.image.releaseTexturesAndUndoFiles();
  // Releasing the source deletes no undo file while the restored image still holds its references.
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
  // 13 is the length of "( 4 1 0 0 1 )". Both lists are cut to one entry, so only tile 0 has an id
  // and a texture.
  text.replace(text.find("( 4 1 0 0 1 )"), 13, "( 1 1 )");

  ImageSplit restored;
  ASSERT_TRUE(readSession(text, "image", restored));
  EXPECT_NE(restored.m_texture_arr[0], 0u);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(restored.texture_presave_index[i], 0) << "tile " << i;
    EXPECT_EQ(restored.m_texture_arr[i], 0u) << "tile " << i;
  }
}

// A 100 x 100 image is one tile. The stored lists claim 3 ids and 2 flags; the reader logs the
// mismatch and takes only the first entry of each.
TEST_F(EditorSessionForms, IdsAndFlagsBeyondTheTileCountAreIgnored) {
  ImageSplit source(100, 100, 512);
  std::vector<uint8_t> pixels = patternPixels(100, 100, 4);
  source.setPixelsInRect(pixels.data(), 0, 0, 100, 100, 0, false, nullptr, false);
  source.saveUndoFiles(0, 0);
  const std::string undoFile = std::to_string(source.texture_presave_index[0]);
  std::string text = writeSession("image", source);
  setStoredValue(text, "texture_presave_index", "( 3 " + undoFile + " " + undoFile + " " + undoFile + " )");
  setStoredValue(text, "texture_arr", "( 2 1 1 )");

  {
    ImageSplit restored;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(readSession(text, "image", restored));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ImageSplit: 3 undo-file ids and 2 texture flags for 1 tiles; the rest is ignored"),
              std::string::npos)
        << log;
    EXPECT_EQ(restored.texture_presave_index[0], source.texture_presave_index[0]);
    EXPECT_EQ(restored.m_texture_arr[0], source.m_texture_arr[0]);
    EXPECT_EQ(restored.texture_presave_index[1], 0);
    EXPECT_EQ(restored.m_texture_arr[1], 0u);
    // The count of 2 is the source's reference plus the single one the restored tile took.
    EXPECT_EQ(editor().getTextureRefCounter(source.m_texture_arr[0]), 2) << "one reference for the one tile";
  }
  // The restored image is gone at the end of the block, so releasing the source must delete the
  // one undo file exactly once, showing the ignored ids took no references.
  source.releaseTexturesAndUndoFiles();
  EXPECT_EQ(store().deleted, std::vector<int>{std::stoi(undoFile)}) << "no reference left behind by ignored ids";
}

// Stored geometry values, each set replacing the values written for a 100 x 100 image (one tile).
struct StoredGeometry {
  // Used as the suffix of the instantiated test's name.
  const char* name;
  std::vector<std::pair<std::string, int>> values;
};

class DamagedGeometry : public EditorSessionForms, public testing::WithParamInterface<StoredGeometry> {};

// Each parameter set overwrites some geometry keys. The reader logs the damage and leaves a
// default, empty ImageSplit that owns no texture or undo file.
TEST_P(DamagedGeometry, ReadsAsAnEmptyImageWithoutTakingReferences) {
  ImageSplit source(100, 100, 512);
  std::vector<uint8_t> pixels = patternPixels(100, 100, 5);
  source.setPixelsInRect(pixels.data(), 0, 0, 100, 100, 0, false, nullptr, false);
  source.saveUndoFiles(0, 0);
  const int undoFile = source.texture_presave_index[0];
  std::string text = writeSession("image", source);
  for (const auto& [key, value] : GetParam().values) setStoredValue(text, key, std::to_string(value));

  {
    ImageSplit restored;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(readSession(text, "image", restored));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("read as an empty image"), std::string::npos) << log;
    EXPECT_TRUE(restored.isSameGeometry(ImageSplit()));
    EXPECT_EQ(restored.texture_presave_index[0], 0);
    EXPECT_EQ(restored.m_texture_arr[0], 0u);
    // The buffer is prefilled with 0xCD, so any pixel written by the read would show up as a
    // changed byte.
    std::vector<uint8_t> untouched(16, 0xCD);
    restored.getPixelsInRect(untouched.data(), 0, 0, 2, 2, 0, false);
    EXPECT_EQ(untouched, std::vector<uint8_t>(16, 0xCD)) << "an empty image has no pixels to read";
  }
  // Back at one reference, the source's own: the damaged read took none.
  EXPECT_EQ(editor().getTextureRefCounter(source.m_texture_arr[0]), 1);
  source.releaseTexturesAndUndoFiles();
  EXPECT_EQ(store().deleted, std::vector<int>{undoFile});
}

// Widths that give 512 and 513 columns of 512-pixel tiles. The sets below keep reserved = count *
// (tex_size - 1) + 1, e.g. 2 * 511 + 1 = 1023 and 0 * 511 + 1 = 1, except where a name says the
// value is off that rule.
const int KColumns512 = 512 * 511 + 1, KColumns513 = 513 * 511 + 1;

// 512 columns in one row read, yet 513 columns or 512 x 2 tiles do not. A tex_size of 1024 or 300
// fails even with matching reserved sizes. An image larger than its grid, starting at -1, ending
// at 413 + 100 = 513 past a 512 grid, or with negative height also fails.
INSTANTIATE_TEST_SUITE_P(
    Geometries, DamagedGeometry,
    testing::Values(StoredGeometry{"NoColumns", {{"num_w", 0}, {"reserved_width", 1}}},
                    StoredGeometry{"NegativeRows", {{"num_h", -1}, {"reserved_height", -510}}},
                    StoredGeometry{"Columns513", {{"num_w", 513}, {"reserved_width", KColumns513}}},
                    StoredGeometry{"Tiles512x2",
                                   {{"num_w", 512}, {"num_h", 2}, {"reserved_width", KColumns512},
                                    {"reserved_height", 1023}}},
                    StoredGeometry{"Tiles1024", {{"tex_size", 1024}, {"reserved_width", 1024}, {"reserved_height", 1024}}},
                    StoredGeometry{"Tiles300", {{"tex_size", 300}, {"reserved_width", 300}, {"reserved_height", 300}}},
                    StoredGeometry{"ReservedWidthOffTheRule", {{"reserved_width", 600}}},
                    StoredGeometry{"ReservedHeightOffTheRule", {{"reserved_height", 511}}},
                    StoredGeometry{"ImageWiderThanTheGrid", {{"image_width", 513}}},
                    StoredGeometry{"ImageEndsBelowTheGrid", {{"image_starty", 413}}},
                    StoredGeometry{"ImageStartsLeftOfTheGrid", {{"image_startx", -1}}},
                    StoredGeometry{"NegativeImageHeight", {{"image_height", -5}}}),
    [](const testing::TestParamInfo<StoredGeometry>& info) { return info.param.name; });

// 512 * 511 + 1 pixels wide and one high give 512 columns in one row, which must read back
// unchanged.
TEST_F(EditorSessionForms, GridAtTheTileLimitReads) {
  ImageSplit source(KColumns512, 1, 512);
  std::string text = writeSession("image", source);
  ImageSplit restored;
  ASSERT_TRUE(readSession(text, "image", restored));
  EXPECT_TRUE(restored.isSameGeometry(source));
  EXPECT_EQ(restored.num_w, 512);
}

TEST_F(EditorSessionForms, LayerArrayRecreatesItsImageLayers) {
  TwoByTwo source;
  // Tiles 1 and 2 get their textures back first, so the layer made from textures covers all four
  // tiles.
  source.image.loadMissingTextures(0, 0);
  PhotoEditorLayerArrayImpl array;
  array.insertLayer(PhotoEditorLayer::createImageLayerFromTextures(&source.image), 0);
  array.insertLayer(new ImageSplitLayer(7), 1);
  // An offset of (12, -4) at scale 2 maps layer point (1, 1) to image point (1 * 2 + 12, 1 * 2 -
  // 4) = (14, -2), which the checks below expect after reading.
  array.getLayer(0)->moveLayer({0, 0}, {12, -4}, 0, 2.0f);
  array.setCurrentLayer(1);
  array.setCanvasSize(600, 600);
  array.setCanvasDpi(300);
  const std::string text = writeSession("layers", array);
  EXPECT_NE(text.find("vector(PhotoEditorLayer)"), std::string::npos) << text;
  EXPECT_NE(text.find("type=\"ImageSplitLayer\""), std::string::npos) << text;

  // Fresh ids would now start at 40, so a matching id after reading can only come from the stored
  // value.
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

// Layer count, stored current layer -> current layer after reading.
class StoredCurrentLayer : public EditorSessionForms, public testing::WithParamInterface<std::tuple<int, int, int>> {};

// Layer i has id i + 1, so the current layer's id tells which layer was chosen. The log line
// appears only when the stored index had to change.
TEST_P(StoredCurrentLayer, IsBroughtIntoTheList) {
  const auto [layers, stored, expected] = GetParam();
  PhotoEditorLayerArrayImpl array;
  for (int i = 0; i < layers; ++i) array.insertLayer(new ImageSplitLayer(i + 1), i);
  std::string text = writeSession("layers", array);
  setStoredValue(text, "current_layer", std::to_string(stored));

  PhotoEditorLayerArrayImpl restored;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(readSession(text, "layers", restored));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(restored.getCurrentLayerIndex(), expected);
  if (layers > 0) {
    EXPECT_EQ(restored.getCurrentLayer()->getLayerId(), expected + 1);
  }
  EXPECT_EQ(log.find("LAYERS: stored current layer") != std::string::npos, stored != expected) << log;
}

// The stored index is clamped to 0 .. layers - 1, e.g. 40 of 3 layers gives 2 and -1 gives 0; with
// no layers the index is 0.
INSTANTIATE_TEST_SUITE_P(Indexes, StoredCurrentLayer,
                         testing::Values(std::make_tuple(3, 1, 1), std::make_tuple(3, 3, 2),
                                         std::make_tuple(3, 40, 2), std::make_tuple(3, -1, 0),
                                         std::make_tuple(1, 1, 0), std::make_tuple(0, 2, 0),
                                         std::make_tuple(0, -2, 0)));

}  // namespace
