// The plug-in's controller as the engine's user interface: wait cursors, notices, drawing and tools.
#include "extension/SendalixViewController.h"

void SendalixViewController::performInEngineScope(const char*, std::function<void()>) {}
bool SendalixViewController::tryInEngineScope(const char*, const std::function<void()>&) { return false; }
void SendalixViewController::setUndoEnabled(bool) {}
void SendalixViewController::setRedoEnabled(bool) {}
void SendalixViewController::onEditToolChanged(int, int) {}
bool SendalixViewController::canSwitchToMenu(int) { return true; }
void SendalixViewController::activeMenuChanged(int menu) { _activeMenu = menu; }
void SendalixViewController::onApplyChangesFinished() {}
void SendalixViewController::updateSlidersMaxSize() {}
void SendalixViewController::notifyZoomChanged() {}
void SendalixViewController::hideWorkPanelsOnStartDraw() {}
void SendalixViewController::handleOnFinishDrawing() {}
void SendalixViewController::displayProcessingWaitCursor() {}
void SendalixViewController::removeWaitCursor() {}
void SendalixViewController::notifyProgress(double) {}
void SendalixViewController::startAnimation() {}
void SendalixViewController::stopAnimation() {}
void SendalixViewController::onChangeNotSavedDiskFull() {}
void SendalixViewController::onChangeCannotBeUndone() {}

std::shared_ptr<ImageProvider> SendalixViewController::imageProvider() {
  std::lock_guard<std::mutex> lock(m_providerMutex);
  return _imageProvider;
}

void SendalixViewController::setImageProvider(std::shared_ptr<ImageProvider> provider) {
  std::shared_ptr<ImageProvider> previous;
  {
    std::lock_guard<std::mutex> lock(m_providerMutex);
    previous = std::exchange(_imageProvider, std::move(provider));
  }
}
