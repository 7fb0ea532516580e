// The tools of the menus: the factory the editor uses and the session creators of tools and states.
#pragma once

#include "OpenGL/PhotoEditor/EActiveMenu.h"

class PhotoEditorTool;

// A new tool for the menu, owned by the caller: the desktop tool for 0 and 1, the start-screen
// tool for 2; null for every other menu.
PhotoEditorTool* createPhotoEditorTool(EActiveMenu menu);

// Installs the tools as the editor's tool factory (once per process; later calls change nothing).
void installPhotoEditorTools();

// Registers the tools and their states by type name with the serialisation factory, so that a
// session recreates the active tool and the states of its undo records. Called once, before the
// first restore; a second call registers nothing again.
void registerPhotoEditorToolSessionTypes();
