// Undo files while the store refuses blobs: the transfers throw, take no reference and make no
// link, and the tiles get their undo files once the store takes blobs again.
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"

#include "EditorTest.h"

namespace undo_store_full_test {
namespace {

using mendora_test::patternPixels;
using UndoStoreFull = mendora_test::EditorTest;

constexpr int KSide = 16;

TEST_F(UndoStoreFull, SavesThrowAndLeaveNoReferenceOrLink) {
  PhotoEditorHost* host = getPhotoEditorHost();
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 1);
  unsigned texture = host->allocTextureWithData(KSide, pixels.data());
  store().refuseSaves = true;

  EXPECT_THROW(host->saveUndoFile(pixels.data(), static_cast<int>(pixels.size())), PEDiskSpaceError);
  EXPECT_THROW(host->saveTextureToUndoFile(texture, KSide, nullptr), PEDiskSpaceError);
  EXPECT_EQ(host->findUndoFileByTexture(texture), 0);
  EXPECT_TRUE(store().blobs.empty());

  store().refuseSaves = false;
  int undoFile = host->saveTextureToUndoFile(texture, KSide, nullptr);
  ASSERT_GT(undoFile, 0);
  EXPECT_EQ(host->findUndoFileByTexture(texture), undoFile);
  EXPECT_EQ(store().blobs[undoFile], pixels);
  const int id = undoFile;
  host->releaseUndoFileReference(undoFile);
  EXPECT_EQ(store().deleted, std::vector<int>{id});
  host->releaseTextureReference(texture);
}

// A tiled image whose undo files cannot be saved keeps its tiles on screen without undo files;
// a later save gives every tile its file, with nothing lost in between.
TEST_F(UndoStoreFull, TilesGetTheirUndoFilesOnceTheStoreTakesBlobsAgain) {
  const int width = 1100, height = 40;
  ImageSplit image(width, height, 512);
  std::vector<uint8_t> pixels = patternPixels(width, height, 2);
  image.setPixelsInRect(pixels.data(), 0, 0, width, height, 0, false, nullptr, false);
  store().refuseSaves = true;

  EXPECT_THROW(image.saveUndoFiles(0, 0), PEDiskSpaceError);
  for (int i = 0; i < image.num_w * image.num_h; ++i) {
    EXPECT_NE(image.m_texture_arr[i], 0u);
    EXPECT_EQ(image.texture_presave_index[i], 0);
  }

  store().refuseSaves = false;
  image.saveUndoFiles(0, 0);
  std::vector<uint8_t> fromUndoFiles(pixels.size());
  image.getPixelsInRect(fromUndoFiles.data(), 0, 0, width, height, 0, true);
  EXPECT_EQ(fromUndoFiles, pixels);
}

}  // namespace
}  // namespace undo_store_full_test
