// Release of the engine GL layer's own GL resources.
#pragma once

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// The glyph atlas of the text drawer; 0 at start, and nothing in the system fills it.
extern GLuint g_font_texture;

// Forgets the current program (the slot never owns it), deletes the default and text programs,
// releases the shared-texture manager's resources and deletes the font texture. Called when no
// program scope is open; the next drawing call makes the default programs again.
void releaseResources();

}  // namespace MyGL
}  // namespace algotest
