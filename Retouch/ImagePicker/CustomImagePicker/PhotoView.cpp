// The tap that picks a photo of an album.
#include "Retouch/ImagePicker/CustomImagePicker/PhotoView.h"

#include "platform/ui/GestureRecognizer.h"

void PhotoView::elementSelected() {
  if (m_delegate) m_delegate->selectElement(m_photosElement);
}

void PhotoView::addSelectionTap() {
  addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { elementSelected(); }));
}
