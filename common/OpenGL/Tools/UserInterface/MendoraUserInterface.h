// The engine's user interface in both programs, and how the editing screen makes it.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorUserInterface.h"

// The base of the one implementation; the editing screen creates it and hands it to the editor's
// setUserInterface, which owns it from then on.
class MendoraUserInterface : public PhotoEditorUserInterface {
 public:
  // A new user interface whose device metrics are those of SysInfo's device type now.
  static MendoraUserInterface* createUserInterface();
};
