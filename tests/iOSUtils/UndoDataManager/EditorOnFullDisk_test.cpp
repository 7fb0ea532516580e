// The editor over the file store while the disk is full: its blobs stay loadable, the session on
// disk stays the last committed pair, the failure is logged once, and the waiting writes complete
// once space is back, without a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorError.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayer.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "tests/common/Sessions/SessionManagerTestApi.h"
#include "tests/iOSUtils/UndoDataManager/SwitchableFileWriter.h"
#include "tests/iOSUtils/UndoDataManager/UndoStoreTestApi.h"
#include "tests/support/FileStore.h"
#include "tests/support/GLTest.h"
#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPhotoEditor.h"

namespace {

using testsupport::readFileText;

namespace fs = std::filesystem;
using mendora_test::patternPixels;

constexpr int KWidth = 600;
constexpr int KHeight = 40;

int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

// The process's editor with a recording user interface over the file store in a temporary folder.
class EditorOnFullDisk : public mendora_test::GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    if (HasFatalFailure()) return;
    SessionManagerTestApi::reset();
    m_store = std::make_unique<UndoStore>(m_folder.path().string(), std::make_unique<SwitchableFileWriter>(m_diskFull));
    m_files = std::make_unique<mendora_test::FileStore>(*m_store);
    m_display = createGLDisplay(1);
    m_display->setSize(mendora_test::TestPhotoEditor::kDisplayWidth, mendora_test::TestPhotoEditor::kDisplayHeight);
    m_editor = static_cast<PhotoEditorImpl*>(getPhotoEditor());
    m_ui = new mendora_test::RecordingUserInterface(m_files.get());
    m_editor->setUserInterface(m_ui);
    m_editor->setDisplay(m_display.get());
  }
  void TearDown() override {
    if (m_editor) {
      m_editor->getLayerArray()->clear();
      destroyPhotoEditor();
    }
    SessionManagerTestApi::reset();
    m_store.reset();
    GLTest::TearDown();
  }

  // The editor's state and both documents, saved through the session manager.
  void saveSession() {
    m_editor->saveHostStateToSession();
    getSessionManager()->saveStorage();
  }
  std::vector<uint8_t> loadBlob(int id) {
    int length = 0;
    void* blob = m_ui->loadUndoData(id, length);
    if (!blob) return {};
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + length);
    std::free(blob);
    return bytes;
  }
  fs::path sessionFolder() const {
    return m_folder.path() / "sessions" / ("session" + std::to_string(getSessionManager()->getActiveSessionId()));
  }

  std::shared_ptr<std::atomic<bool>> m_diskFull = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<UndoStore> m_store;
  PhotoEditorImpl* m_editor = nullptr;

 private:
  testsupport::TemporaryFolder m_folder;
  std::unique_ptr<mendora_test::FileStore> m_files;
  std::unique_ptr<GLDisplay> m_display;
  mendora_test::RecordingUserInterface* m_ui = nullptr;  // owned by the editor
};

// Stopped where a crash could stop it, the commit of a save made by the session manager already
// names both documents: the next launch completes the pair, never a new main with an old active.
TEST_F(EditorOnFullDisk, TheSessionManagerCommitsBothDocumentsOfASaveTogether) {
  getSessionManager();
  ASSERT_TRUE(m_store->flushCache(true));
  m_store->setCacheEnabled(false);
  UndoStoreTestApi::stopCommitsBeforeFinalStep(*m_store);
  saveSession();
  EXPECT_EQ(readFileText(sessionFolder() / "commit.pending"), "main.xml\nactive.xml\n");
}

TEST_F(EditorOnFullDisk, BlobsStayLoadableAndTheSessionOnDiskStaysTheLastCommittedPair) {
  getSessionManager();
  std::vector<uint8_t> pixels = patternPixels(KWidth, KHeight, 1);
  ImageSplit split(KWidth, KHeight, 512);
  split.setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, true, nullptr, false);
  m_editor->onNewImageLoaded(&split, PhotoEditorImageTransform::KNone);
  split.discardTexturesAndUndoFiles();
  ImageSplit* image = m_editor->getCurrentLayer()->getImageSplit();
  image->saveUndoFiles(0, 0);
  saveSession();
  ASSERT_TRUE(m_store->flushCache(true));
  const std::string committedMain = readFileText(sessionFolder() / "main.xml");
  const std::string committedActive = readFileText(sessionFolder() / "active.xml");
  ASSERT_NE(committedMain.find("PhotoEditor"), std::string::npos);

  testing::internal::CaptureStderr();
  *m_diskFull = true;
  // An edit while the disk is full: the new tiles' blobs wait in the cache.
  std::vector<uint8_t> edited = patternPixels(KWidth, KHeight, 2);
  image->setPixelsInRect(edited.data(), 0, 0, KWidth, KHeight, 0, true, nullptr, false);
  image->saveUndoFiles(0, 0);
  const std::vector<int> editedFiles(image->texture_presave_index, image->texture_presave_index + image->num_w * image->num_h);
  saveSession();
  EXPECT_FALSE(m_store->flushCache(true));
  EXPECT_TRUE(m_store->hasWriteFailure());
  EXPECT_EQ(readFileText(sessionFolder() / "main.xml"), committedMain);
  EXPECT_EQ(readFileText(sessionFolder() / "active.xml"), committedActive);
  for (int id : editedFiles) EXPECT_EQ(loadBlob(id).size(), 512u * 512u * 4u) << "blob " << id;

  // Meanwhile the store refuses new blobs and the editor says so.
  image->setPixelsInRect(pixels.data(), 0, 0, KWidth, KHeight, 0, true, nullptr, false);
  EXPECT_THROW(image->saveUndoFiles(0, 0), PEDiskSpaceError);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(log, "failed to write data"), 1) << log;

  *m_diskFull = false;
  EXPECT_TRUE(m_store->flushCache(true));
  EXPECT_FALSE(m_store->hasWriteFailure());
  const std::string newMain = readFileText(sessionFolder() / "main.xml");
  EXPECT_NE(newMain, committedMain);
  for (int id : editedFiles) {
    EXPECT_TRUE(fs::exists(sessionFolder() / ("unodata" + std::to_string(id)))) << "blob " << id;
    EXPECT_EQ(loadBlob(id).size(), 512u * 512u * 4u) << "blob " << id;
  }
  image->saveUndoFiles(0, 0);
  EXPECT_NE(image->texture_presave_index[0], 0);
}

}  // namespace
