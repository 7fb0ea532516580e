// The history of changes the root menu reads from the engine for its panels, and the revert a
// panel asks for.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Image.h"

namespace {

// The undo store's loader allocates a thumbnail with malloc; whoever takes it frees it so.
using EditingRootMenuEngineThumbnail = std::unique_ptr<unsigned char, decltype(&std::free)>;

// Asked inside the engine's scope. A state keeps its record whether or not a picture can be made
// of its thumbnail: the panels send a row's position back as the history index to revert to.
HistoryItemRecord editingRootMenuHistoryRecord(int index) {
  std::string title;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  getPhotoEditor()->getHistoryItem(index, title, pixels, width, height);
  const EditingRootMenuEngineThumbnail thumbnail(pixels, &std::free);

  HistoryItemRecord record;
  record.title = platform::Bundle::mainBundle().localizedString(title);
  if (thumbnail == nullptr) return record;
  // Rows of premultiplied RGBA without padding.
  std::shared_ptr<platform::PlatformImage> picture =
      platform::PlatformImage::fromRGBA(thumbnail.get(), width, height, 0, platform::ImageOrientation::Up);
  if (picture == nullptr) {
    ALGOTEST_LOG_ERROR("History item %d: no picture of its %d x %d thumbnail; listed without one", index, width,
                       height);
    return record;
  }
  record.picture = ui::Image::imageWithPicture(std::move(picture), 1);
  return record;
}

// The thumbnails' side for an image: the fixed side over the ratio of the image's shorter side to
// its longer one, at most the fixed side. Without a side there is no ratio to divide by.
int editingRootMenuHistoryThumbnailSide(int width, int height) {
  const double longer = std::max(width, height);
  const double shorter = std::min(width, height);
  if (longer <= 0) return 0;
  if (shorter <= 0) return EditingRootMenu::KHistoryThumbnailSide;
  const double side = EditingRootMenu::KHistoryThumbnailSide / (shorter / longer);
  return static_cast<int>(std::min<double>(side, EditingRootMenu::KHistoryThumbnailSide));
}

}  // namespace

// The engine asks this (its user-interface code 155) inside its own scope, on whichever thread
// holds it: the root menu reads the image's size and touches no view.
int EditingRootMenu::getHistoryImageMaxWidth() {
  PhotoEditor* editor = getPhotoEditor();
  if (editor == nullptr) return 0;
  return editingRootMenuHistoryThumbnailSide(editor->getImageWidth(), editor->getImageHeight());
}

int EditingRootMenu::getHistoryItemsCount() {
  checkMainThread();
  int count = 0;
  if (m_delegate)
    m_delegate->tryInEngineScope("counting the history", [&count] { count = getPhotoEditor()->getNumHistoryItems(); });
  return count;
}

int EditingRootMenu::getHistoryActiveIndex() {
  checkMainThread();
  int index = -1;
  if (m_delegate)
    m_delegate->tryInEngineScope("reading the current history item",
                                 [&index] { index = getPhotoEditor()->getCurrentHistoryItemIndex(); });
  return index;
}

std::optional<HistoryItemRecord> EditingRootMenu::getHistoryItemData(int index) {
  checkMainThread();
  std::optional<HistoryItemRecord> record;
  if (m_delegate)
    m_delegate->tryInEngineScope("reading a history item",
                                 [&record, index] { record = editingRootMenuHistoryRecord(index); });
  return record;
}

// One scope for the whole list, so that no job changes the history between its rows.
std::vector<HistoryItemRecord> EditingRootMenu::getHistoryItems() {
  checkMainThread();
  std::vector<HistoryItemRecord> items;
  if (m_delegate == nullptr) return items;
  const bool answered = m_delegate->tryInEngineScope("listing the history", [&items] {
    const int count = getPhotoEditor()->getNumHistoryItems();
    items.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index) items.push_back(editingRootMenuHistoryRecord(index));
  });
  if (!answered) items.clear();
  return items;
}

void EditingRootMenu::revertToHistoryItemFromPanel(int index) {
  checkMainThread();
  if (m_delegate) m_delegate->revertToHistoryItem(index);
  m_isActiveHistoryElementChanged = true;
}

void EditingRootMenu::leaveToolAfterHistoryRevert() {
  if (!m_isActiveHistoryElementChanged) return;
  setNewGlTool(KToolIdle);
  m_newTool = KToolIdle;
  m_currentTool = KToolIdle;
  m_isActiveHistoryElementChanged = false;
}
