// A brushes tool for the brushes menu's tests.
#include "tests/Retouch/UIMenu/MDBrushPhotoEditorToolDouble.h"

namespace brushes_test {

// Gives the list three brush entries and sets both fields of each entry's main parameter to
// KStartStrength.
MDBrushPhotoEditorToolDouble::MDBrushPhotoEditorToolDouble() : RecordingTool(KLabel) {
  brushes.filters.resize(3);
  for (TFilterInfo& brush : brushes.filters) brush.mainParameter() = {KStartStrength, KStartStrength};
}

// Each read is recorded before the list is returned, so the log counts every access.
FiltersList* MDBrushPhotoEditorToolDouble::getFiltersList() {
  record(std::string(KLabel) + " getFiltersList");
  return &brushes;
}

void MDBrushPhotoEditorToolDouble::onFilterChanged(int index) {
  record(std::string(KLabel) + " onFilterChanged " + std::to_string(index));
}

void MDBrushPhotoEditorToolDouble::setMaskMode(int mode) {
  record(std::string(KLabel) + " setMaskMode " + std::to_string(mode));
}

void MDBrushPhotoEditorToolDouble::onBrushParametersChanged(const std::string& what) {
  record(std::string(KLabel) + " onBrushParametersChanged '" + what + "'");
}

// Installs itself as the tool factory and keeps the one it replaced. The destructor reinstalls
// that one, so the previous factory is back once this one is gone.
MDBrushPhotoEditorToolDoubleFactory::MDBrushPhotoEditorToolDoubleFactory()
    : m_previous(installPhotoEditorToolFactory(this)) {}

MDBrushPhotoEditorToolDoubleFactory::~MDBrushPhotoEditorToolDoubleFactory() {
  installPhotoEditorToolFactory(m_previous);
}

// Answers true for KMenuBrushes itself. Any other menu goes to the previous factory, and the
// answer is false when there is none.
bool MDBrushPhotoEditorToolDoubleFactory::hasTool(EActiveMenu menu) const {
  return menu == KMenuBrushes || (m_previous && m_previous->hasTool(menu));
}

// Other menus go to the previous factory, or get null when there is none. Each brushes request
// makes a new double and remembers it in lastMade.
PhotoEditorTool* MDBrushPhotoEditorToolDoubleFactory::createTool(EActiveMenu menu) {
  if (menu != KMenuBrushes) return m_previous ? m_previous->createTool(menu) : nullptr;
  lastMade = new MDBrushPhotoEditorToolDouble();
  return lastMade;
}

}  // namespace brushes_test
