// The replaceable hook through which the editor makes the tool of a menu.
#pragma once

#include "OpenGL/PhotoEditor/EActiveMenu.h"

class PhotoEditorTool;

// The tools library installs one at start-up; tests install their own. An installed factory
// answers hasTool true exactly for the menus createTool builds a tool for, so that the editor can
// refuse a switch before it lets go of the current tool.
class PhotoEditorToolFactory {
 public:
  virtual ~PhotoEditorToolFactory() = default;

  virtual bool hasTool(EActiveMenu menu) const = 0;
  // A new tool, not attached yet, owned by the caller; only asked for menus that have one.
  virtual PhotoEditorTool* createTool(EActiveMenu menu) = 0;
};

// Installs the factory (not owned; null removes it) and returns the one it replaces.
PhotoEditorToolFactory* installPhotoEditorToolFactory(PhotoEditorToolFactory* factory);

// Whether the installed factory makes a tool for the menu; false without a factory.
bool hasPhotoEditorTool(EActiveMenu menu);

// A new tool for the menu, owned by the caller, or null when the menu has none.
PhotoEditorTool* AllocPhotoEditorTool(EActiveMenu menu);
