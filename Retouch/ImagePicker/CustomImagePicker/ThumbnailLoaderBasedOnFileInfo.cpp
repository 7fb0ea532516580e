// Queuing and cancelling a Documents-folder file's thumbnail operation.
#include "Retouch/ImagePicker/CustomImagePicker/ThumbnailLoaderBasedOnFileInfo.h"

#include "Retouch/ImagePicker/CustomImagePicker/LoadImageQueue.h"
#include "platform/ui/Screen.h"

ThumbnailLoaderBasedOnFileInfo::ThumbnailLoaderBasedOnFileInfo()
    : m_operation(std::make_shared<LoadImageOperation>()) {}

void ThumbnailLoaderBasedOnFileInfo::loadThumbnail() {
  if (!m_fileInfo) return;
  // An operation runs once: a second load gets a new one, and letting go of the first cancels it.
  if (m_operation->isCancelled() || m_operation->isFinished() || m_operation->fileInfo())
    m_operation = platform::HeldOperation<LoadImageOperation>(std::make_shared<LoadImageOperation>());
  m_operation->setFileInfo(m_fileInfo);
  m_operation->setDelegate(delegate());
  m_operation->setTargetSize(targetSize(), ui::Screen::mainScreen().scale());
  if (delegate()) delegate()->startActivityIndicator();
  LoadImageQueue::getLoadImageQueue().addOperation(m_operation.shared());
}

void ThumbnailLoaderBasedOnFileInfo::stopThumbnailLoading() {
  if (delegate()) delegate()->stopActivityIndicator();
  m_operation->cancel();
  if (delegate()) delegate()->setThumbnail(nullptr);
}
