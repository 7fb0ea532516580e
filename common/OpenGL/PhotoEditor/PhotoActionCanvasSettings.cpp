// The undo action that sets the canvas size and resolution.
#include "OpenGL/PhotoEditor/PhotoActionCanvasSettings.h"

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "Sessions/SerializeValue.h"

// The values are stored as given, with no range check.
PhotoActionCanvasSettings::PhotoActionCanvasSettings(int width, int height, int dpi)
    : m_width(width), m_height(height), m_dpi(dpi) {}

const std::string& PhotoActionCanvasSettings::staticTypeName() {
  static const std::string name = "ChangeCanvasSettingsAction";
  return name;
}

// The same three calls write or read depending on the storage's direction, each under its own key.
void PhotoActionCanvasSettings::serialize(SessionStorage* storage) {
  serializeValue(storage, "width", m_width);
  serializeValue(storage, "height", m_height);
  serializeValue(storage, "dpi", m_dpi);
}

// The tool and the progress range are ignored. The array is dereferenced unchecked, which
// canPerformOn guards against. The size is set before the dpi.
void PhotoActionCanvasSettings::performAction(PhotoEditorTool*, double, double) {
  PhotoEditorLayerArray* layers = getPhotoEditorHost()->getLayerArray();
  layers->setCanvasSize(m_width, m_height);
  layers->setCanvasDpi(m_dpi);
}

// The action holds no undo files, so it adds nothing to `counted` and costs no bytes.
long PhotoActionCanvasSettings::getSizeOnDisk(std::set<int>&) const { return 0; }

// `layers` is left as it is, so the actions after this one see the same array.
bool PhotoActionCanvasSettings::canPerformOn(PhotoEditorTool*, PhotoEditorLayerArray*& layers) const {
  return layers != nullptr;
}

PhotoAction* PhotoActionCanvasSettings::clone() const { return new PhotoActionCanvasSettings(m_width, m_height, m_dpi); }
