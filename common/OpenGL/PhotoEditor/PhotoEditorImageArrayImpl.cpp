// The image array of the desktop: owned images in a list with the current index.
#include "OpenGL/PhotoEditor/PhotoEditorImageArrayImpl.h"

#include "Sessions/SerializeValue.h"
#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace {

// Room for the few images a desktop usually holds.
constexpr size_t KReservedImages = 4;

}  // namespace

// Returns a new empty array on the heap; the caller owns it.
PhotoEditorImageArray* PhotoEditorImageArray::createImageArray() { return new PhotoEditorImageArrayImpl; }

// Reserving only sets capacity, so the array still starts with no images and current index 0.
PhotoEditorImageArrayImpl::PhotoEditorImageArrayImpl() { m_images.reserve(KReservedImages); }

const std::string& PhotoEditorImageArrayImpl::staticTypeName() {
  static const std::string name = "PhotoEditorImageArrayImpl";
  return name;
}

// Saving lends raw pointers to the list being written. Loading first deletes the images held, then
// takes ownership of each image read.
void PhotoEditorImageArrayImpl::serialize(SessionStorage* storage) {
  std::vector<PhotoEditorImage*> images;
  if (storage->isLoading())
    m_images.clear();
  else
    for (auto& image : m_images) images.push_back(image.get());
  serializeValue(storage, "images", images);
  serializeValue(storage, "current_image", m_current_image);
  if (!storage->isLoading()) return;
  // A null entry read back is skipped rather than stored. The list can then end up shorter than
  // the saved current index, so it is clamped: a saved list of three with current 2 and one null
  // entry leaves two images and current 0.
  for (PhotoEditorImage* image : images)
    if (image) m_images.emplace_back(image);
  clampCurrentImage();
}

// An out-of-range index is logged and then ends the process. It does not throw.
void PhotoEditorImageArrayImpl::checkIndexException(int index) const {
  if (index >= 0 && index < static_cast<int>(m_images.size())) return;
  algotest::logError(__FILE__, __LINE__, "checkIndexException", "Image index %d is out of range [0,%u)", index,
                     static_cast<unsigned>(m_images.size()));
  std::abort();
}

// Unlike the read check, index equal to the count is allowed here, which appends.
void PhotoEditorImageArrayImpl::checkInsertIndexException(int index) const {
  if (index >= 0 && index <= static_cast<int>(m_images.size())) return;
  algotest::logError(__FILE__, __LINE__, "checkInsertIndexException", "insert image index %d is out of range [0,%u]",
                     index, static_cast<unsigned>(m_images.size()));
  std::abort();
}

void PhotoEditorImageArrayImpl::clampCurrentImage() {
  if (m_current_image < 0 || m_current_image >= static_cast<int>(m_images.size())) m_current_image = 0;
}

// The index is checked before ownership is taken. A current index at or past the insert point
// moves up one so the same image stays current: with current 1, inserting at 1 makes it 2.
void PhotoEditorImageArrayImpl::insertImage(PhotoEditorImage* image, int index) {
  checkInsertIndexException(index);
  m_images.insert(m_images.begin() + index, std::unique_ptr<PhotoEditorImage>(image));
  if (m_images.size() == 1)
    m_current_image = 0;
  else if (m_current_image >= index)
    ++m_current_image;
}

// Removal shifts later images down one, so a move forward lands one lower. With four images, from
// 0 to 3 gives target 2, just before the image that was at 3. The shifts inside removeImage and
// insertImage keep any other current image, but not the moved one, so that case is set directly.
void PhotoEditorImageArrayImpl::changeImageOrder(int from, int to) {
  const int current = m_current_image;
  PhotoEditorImage* image = removeImage(from);
  const int target = to > from ? to - 1 : to;
  insertImage(image, target);
  if (current == from) m_current_image = target;
}

int PhotoEditorImageArrayImpl::getNumImages() { return static_cast<int>(m_images.size()); }

// The empty check comes first, so on an empty list any index gives null instead of aborting.
PhotoEditorImage* PhotoEditorImageArrayImpl::getImage(int index) {
  if (m_images.empty()) return nullptr;
  checkIndexException(index);
  return m_images[index].get();
}

PhotoEditorImage* PhotoEditorImageArrayImpl::findImage(int id) {
  const int index = findImageIndex(id);
  return index < 0 ? nullptr : m_images[index].get();
}

PhotoEditorImage* PhotoEditorImageArrayImpl::getCurrentImage() {
  if (m_images.empty()) return nullptr;
  return getImage(m_current_image);
}

PhotoEditorImage* PhotoEditorImageArrayImpl::removeImage(int index) {
  checkIndexException(index);
  PhotoEditorImage* image = m_images[index].release();
  m_images.erase(m_images.begin() + index);
  // Removing the current image makes the one before it current; removing the first one while it
  // is current would leave no valid image, so the first image becomes current instead.
  if (m_current_image >= index) --m_current_image;
  clampCurrentImage();
  return image;
}

// Linear search. With duplicate ids, the first match wins.
int PhotoEditorImageArrayImpl::findImageIndex(int id) {
  for (size_t i = 0; i < m_images.size(); ++i)
    if (m_images[i]->id == id) return static_cast<int>(i);
  return -1;
}

// This matches by id and not by pointer, so an image outside the list that shares an id with one
// inside it gets that image's index.
int PhotoEditorImageArrayImpl::getImageIndex(const PhotoEditorImage* image) {
  return image ? findImageIndex(image->id) : -1;
}

int PhotoEditorImageArrayImpl::getCurrentImageIndex() { return m_current_image; }

// Aborts on an empty list, since no index is in range.
void PhotoEditorImageArrayImpl::setCurrentImage(int index) {
  checkIndexException(index);
  m_current_image = index;
}
