// Reference counts, links and transfers between textures and undo files, on the headless context.
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "EditorTest.h"

#include <GLES2/gl2.h>

namespace {

using mendora_test::patternPixels;
using mendora_test::readTexture;
using TextureBookkeeping = mendora_test::EditorTest;

// Drives the editor's texture and undo-file bookkeeping on a headless GL context against an
// in-memory store that records saves, loads and deletions. Both resources are reference-counted by
// id, with 0 meaning none, and a texture can be linked to an undo file: saving a linked texture
// returns its existing file, and loading a file whose linked texture is alive shares that texture
// instead of reading. Each release zeroes the caller's variable, and only the last one deletes the
// blob or the GL texture. Tiles are KSide pixels square, so a full RGBA blob holds 16 x 16 x 4 =
// 1024 bytes.
constexpr int KSide = 16;

TEST_F(TextureBookkeeping, LastUndoFileReferenceDeletesTheBlob) {
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 1);
  // saveUndoFile starts the file with one reference and incUndoFileRefCount adds a second, so two
  // releases are needed before the blob goes.
  int first = editor().saveUndoFile(pixels.data(), static_cast<int>(pixels.size()));
  editor().incUndoFileRefCount(first);
  int second = first;

  // The release zeroes the caller's id; with one reference left the blob stays in the store.
  editor().releaseUndoFileReference(first);
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(store().deleted.empty());
  EXPECT_EQ(store().blobs.count(second), 1u);

  const int id = second;
  editor().releaseUndoFileReference(second);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(store().deleted, std::vector<int>{id});
}

TEST_F(TextureBookkeeping, ZeroMeansNoneEverywhere) {
  int undoFile = 0;
  unsigned texture = 0;
  // Every call given id or texture 0 does nothing and returns 0, allocates no texture and deletes
  // no blob; linking file 0 to texture 5 records nothing, so looking 5 up finds no file.
  editor().incUndoFileRefCount(0);
  editor().releaseUndoFileReference(undoFile);
  editor().releaseTextureReference(texture);
  editor().linkUndoFileAndTexture(0, 5);
  EXPECT_EQ(editor().copyTextureReference(0), 0u);
  EXPECT_EQ(editor().findAndCopyTextureReferenceByUndoFile(0), 0u);
  EXPECT_EQ(editor().loadTextureFromUndoFile(0, KSide), 0u);
  EXPECT_EQ(editor().saveTextureToUndoFile(0u, KSide, nullptr), 0);
  EXPECT_EQ(editor().getTextureCount(), 0);
  EXPECT_TRUE(store().deleted.empty());
  EXPECT_EQ(editor().findUndoFileByTexture(5), 0);
}

TEST_F(TextureBookkeeping, TextureIsCountedFromFirstReferenceToLastRelease) {
  // A null data pointer still allocates a counted texture; copying returns the same name with its
  // count raised to 2.
  unsigned texture = editor().allocTextureWithData(KSide, nullptr);
  EXPECT_EQ(editor().getTextureCount(), 1);
  unsigned copy = editor().copyTextureReference(texture);
  EXPECT_EQ(copy, texture);
  EXPECT_EQ(editor().getTextureRefCounter(texture), 2);

  // The first release only lowers the count; the GL texture is deleted and the live count falls to
  // 0 only on the last one.
  editor().releaseTextureReference(copy);
  EXPECT_EQ(copy, 0u);
  EXPECT_TRUE(glIsTexture(texture));
  const unsigned name = texture;
  editor().releaseTextureReference(texture);
  EXPECT_EQ(texture, 0u);
  EXPECT_EQ(editor().getTextureCount(), 0);
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TextureBookkeeping, SavingALinkedTextureSharesItsBlob) {
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 2);
  unsigned texture = editor().allocTextureWithData(KSide, pixels.data());

  // With a null buffer the pixels are read back from the texture, and the save links the texture
  // to the new file; the second save returns that file with another reference and writes nothing,
  // as saves stays at 1.
  int undoFile = editor().saveTextureToUndoFile(texture, KSide, nullptr);
  ASSERT_NE(undoFile, 0);
  EXPECT_EQ(store().blobs[undoFile], pixels) << "read back from the texture";
  int again = editor().saveTextureToUndoFile(texture, KSide, nullptr);
  EXPECT_EQ(again, undoFile);
  EXPECT_EQ(store().saves, 1);

  // Two releases match the two references, and the last one removes the link together with the
  // file.
  editor().releaseUndoFileReference(again);
  editor().releaseUndoFileReference(undoFile);
  EXPECT_EQ(editor().findUndoFileByTexture(texture), 0) << "the last release unlinks";
  editor().releaseTextureReference(texture);
}

TEST_F(TextureBookkeeping, LoadingSharesALiveTextureAndReadsOtherwise) {
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 3);
  int undoFile = editor().saveUndoFile(pixels.data(), static_cast<int>(pixels.size()));

  // The first load reads the blob into a new texture and links the two; the second finds that live
  // texture and returns it with its count raised to 2.
  unsigned loaded = editor().loadTextureFromUndoFile(undoFile, KSide);
  EXPECT_EQ(readTexture(loaded, KSide), pixels);
  EXPECT_EQ(store().loads, 1);
  unsigned shared = editor().loadTextureFromUndoFile(undoFile, KSide);
  EXPECT_EQ(shared, loaded);
  EXPECT_EQ(store().loads, 1) << "the live texture is reused, not re-read";
  EXPECT_EQ(editor().getTextureRefCounter(loaded), 2);

  editor().releaseTextureReference(shared);
  editor().releaseTextureReference(loaded);
  editor().releaseUndoFileReference(undoFile);
}

TEST_F(TextureBookkeeping, BadBlobsThrowAndLeaveNoTexture) {
  // A blob 4 bytes short of a full tile, 1020 bytes where 1024 are expected.
  std::vector<uint8_t> shortBlob(KSide * KSide * 4 - 4);
  int undoFile = editor().saveUndoFile(shortBlob.data(), static_cast<int>(shortBlob.size()));

  testing::internal::CaptureStderr();
  // A short blob throws PEDiskSpaceError from both load paths and an id the store never handed out
  // throws PEMemoryError; each failure is logged, and none leaves a texture allocated or the
  // caller's variable changed.
  EXPECT_THROW(editor().loadTextureFromUndoFile(undoFile, KSide), PEDiskSpaceError);
  unsigned texture = 0;
  EXPECT_THROW(editor().loadUndoFileToTexture(texture, undoFile, KSide), PEDiskSpaceError);
  EXPECT_THROW(editor().loadTextureFromUndoFile(999, KSide), PEMemoryError);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Expected file length 1024 does not equal read 1020"), std::string::npos) << log;
  EXPECT_NE(log.find("PEMemoryError"), std::string::npos) << log;
  EXPECT_EQ(texture, 0u);
  EXPECT_EQ(editor().getTextureCount(), 0);
  editor().releaseUndoFileReference(undoFile);
}

TEST_F(TextureBookkeeping, LoadUndoFileToTextureKeepsSwitchesOrUploads) {
  std::vector<uint8_t> first = patternPixels(KSide, KSide, 4), second = patternPixels(KSide, KSide, 5);
  int firstFile = editor().saveUndoFile(first.data(), static_cast<int>(first.size()));
  int secondFile = editor().saveUndoFile(second.data(), static_cast<int>(second.size()));

  // Linked to the same file already: nothing is read.
  unsigned texture = editor().loadTextureFromUndoFile(firstFile, KSide);
  const unsigned original = texture;
  editor().loadUndoFileToTexture(texture, firstFile, KSide);
  EXPECT_EQ(texture, original);
  EXPECT_EQ(store().loads, 1);

  // Unshared: the other file's pixels are uploaded into the same texture.
  editor().loadUndoFileToTexture(texture, secondFile, KSide);
  EXPECT_EQ(texture, original);
  EXPECT_EQ(readTexture(texture, KSide), second);
  // The upload also moves the texture's link to the second file.
  EXPECT_EQ(editor().findUndoFileByTexture(texture), secondFile);

  // Another live texture holds the file: switch to it without reading the blob.
  unsigned other = editor().allocTextureWithData(KSide, first.data());
  editor().linkUndoFileAndTexture(firstFile, other);
  const int loads = store().loads;
  // The held texture's only reference is released and the variable takes a new reference to other,
  // so other counts 2 and the original name is deleted.
  editor().loadUndoFileToTexture(texture, firstFile, KSide);
  EXPECT_EQ(texture, other);
  EXPECT_EQ(store().loads, loads);
  EXPECT_EQ(editor().getTextureRefCounter(other), 2);
  EXPECT_FALSE(glIsTexture(original)) << "the old texture lost its only reference";

  // Undo file 0 releases the texture.
  editor().loadUndoFileToTexture(texture, 0, KSide);
  EXPECT_EQ(texture, 0u);

  editor().releaseTextureReference(other);
  editor().releaseUndoFileReference(firstFile);
  editor().releaseUndoFileReference(secondFile);
}

TEST_F(TextureBookkeeping, ChangingASharedTextureCopiesIt) {
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 6);
  // mine and theirs name one texture with a count of 2, linked to undoFile by the save.
  unsigned mine = editor().allocTextureWithData(KSide, pixels.data());
  unsigned theirs = editor().copyTextureReference(mine);
  int undoFile = editor().saveTextureToUndoFile(mine, KSide, pixels.data());

  // A shared texture is copied before changes: the caller's variable gets a new name with the same
  // pixels, each texture counts 1, and the undo-file link stays with the texture the other holder
  // kept.
  editor().prepareTextureForChanges(mine, KSide, false);
  ASSERT_NE(mine, theirs);
  EXPECT_EQ(editor().getTextureRefCounter(mine), 1);
  EXPECT_EQ(editor().getTextureRefCounter(theirs), 1);
  EXPECT_EQ(readTexture(mine, KSide), pixels);
  EXPECT_EQ(editor().findUndoFileByTexture(theirs), undoFile) << "the other holder keeps its link";

  // Private now: preparing again keeps the name and drops the link of a linked texture.
  const unsigned copy = mine;
  // theirs is now unshared but linked, so preparing it keeps the name and drops the link.
  editor().prepareTextureForChanges(theirs, KSide, false);
  EXPECT_EQ(editor().findUndoFileByTexture(theirs), 0);
  // An unshared, unlinked texture comes back unchanged.
  editor().prepareTextureForChanges(mine, KSide, false);
  EXPECT_EQ(mine, copy);

  editor().releaseTextureReference(mine);
  editor().releaseTextureReference(theirs);
  editor().releaseUndoFileReference(undoFile);
}

TEST_F(TextureBookkeeping, MissingTextureIsZeroFilledOnRequest) {
  unsigned texture = 0;
  // With no texture and the last argument true, a new texture is allocated and filled with zeros.
  editor().prepareTextureForChanges(texture, KSide, true);
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(readTexture(texture, KSide), std::vector<uint8_t>(KSide * KSide * 4, 0));
  editor().releaseTextureReference(texture);
}

TEST_F(TextureBookkeeping, RenderTargetCoversTheWholeTile) {
  unsigned texture = 0;
  unsigned out = 0;
  // From no texture, a new one is allocated and the same name is handed back through out.
  editor().prepareTextureForSelfRendering(texture, out, KSide);
  EXPECT_EQ(out, texture);
  GLint bound = 0;
  // Binds a framebuffer onto the texture with the viewport covering the whole 16 x 16 tile, so
  // clearing to red reaches both the first and the last pixel.
  editor().prepareTextureForRender(texture, KSide, 0, true);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_NE(bound, 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], KSide);
  EXPECT_EQ(viewport[3], KSide);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const std::vector<uint8_t> pixels = readTexture(texture, KSide);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[pixels.size() - 4], 255);
  editor().releaseTextureReference(texture);
}


// A new context may hand out the old names again: the bookkeeping forgets the texture side of an
// ended context without deleting anything, and keeps its undo files.
TEST_F(TextureBookkeeping, AReplacedContextForgetsTextureCountsAndLinksButKeepsUndoFiles) {
  replaceContext();  // a fresh context, whose first names the next one hands out again
  std::vector<uint8_t> pixels = patternPixels(KSide, KSide, 4);
  // first ends with a count of 2, second with a count of 1, and first is linked to undoFile.
  unsigned first = editor().allocTextureWithData(KSide, pixels.data());
  editor().copyTextureReference(first);
  const unsigned second = editor().allocTextureWithData(KSide, nullptr);
  int undoFile = editor().saveTextureToUndoFile(first, KSide, nullptr);

  // After the replacement the bookkeeping holds no texture counts or links, so the names first and
  // second mean nothing to it, while the undo file keeps its reference.
  replaceContext();
  EXPECT_EQ(editor().getTextureCount(), 0);
  EXPECT_EQ(editor().findUndoFileByTexture(first), 0);
  EXPECT_EQ(editor().findAndCopyTextureReferenceByUndoFile(undoFile), 0u);

  std::vector<uint8_t> other = patternPixels(KSide, KSide, 8);
  unsigned fresh = editor().allocTextureWithData(KSide, other.data());
  ASSERT_EQ(fresh, first) << "the new context reuses the name";
  EXPECT_EQ(editor().getTextureRefCounter(fresh), 1) << "not the old count plus one";
  // A texture the bookkeeping never counted, under the second old name.
  GLuint foreign = 0;
  // glGenTextures hands the second old name to a texture made outside the bookkeeping; releasing
  // that name through the editor only zeroes the variable.
  glGenTextures(1, &foreign);
  ASSERT_EQ(foreign, second);
  glBindTexture(GL_TEXTURE_2D, foreign);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  unsigned stale = second;
  editor().releaseTextureReference(stale);
  EXPECT_EQ(stale, 0u);
  EXPECT_TRUE(glIsTexture(foreign)) << "releasing a forgotten name deletes nothing";

  // With the old link forgotten, the file is read into a new texture instead of being matched to
  // the reused name, whose pixels now differ.
  unsigned loaded = editor().loadTextureFromUndoFile(undoFile, KSide);
  EXPECT_NE(loaded, fresh) << "the undo file is read again, not linked to the reused name";
  EXPECT_EQ(readTexture(loaded, KSide), pixels);
  EXPECT_EQ(readTexture(fresh, KSide), other);
  editor().releaseTextureReference(loaded);
  editor().releaseTextureReference(fresh);
  glDeleteTextures(1, &foreign);
  const int id = undoFile;
  // The single release deletes the blob, showing the context change left the file's one reference
  // in place.
  editor().releaseUndoFileReference(undoFile);
  EXPECT_EQ(store().deleted, std::vector<int>{id}) << "the undo file kept its one count";
}

}  // namespace
