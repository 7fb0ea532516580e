// The editor selection made for the removal tool, over the photo editor's view.
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"

#include "OpenGL/ToolsUtil/EditorHostViewMapping.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelectionImpl.h"

PhotoEditorSelection* PhotoEditorSelection::createSelection() {
  static EditorHostViewMapping editorView;
  return new PhotoEditorSelectionImpl(editorView);
}
