// The common bridge fields and the default of every bridge operation.
#include "OpenGL/Tools/PhotoEditorToolMenuCommon.h"

bool PhotoEditorToolMenuCommon::takeRedrawRequest(double) {
  const bool requested = m_redrawRequested;
  m_redrawRequested = false;
  return requested;
}
