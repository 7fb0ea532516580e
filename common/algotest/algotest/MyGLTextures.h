// Texture creation, read-back and release of the engine GL layer.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

namespace algotest {
namespace MyGL {

// A GL filter used for minifying and magnifying (callers pass GL_NEAREST), or 0 for the default
// linear filtering.
using ETexFilter = GLenum;

// Generates texture names; a GL error ends the process.
void genTextures(int n, GLuint* ids);
// Shared textures go back to their manager, the others to the GL.
void deleteTextures(int n, const GLuint* ids);
// Deletes the texture and sets the name to 0.
void releaseTexture(GLuint& id);
void bindTexture(GLenum target, GLuint id);

// A new 2D texture with clamped edges and linear filters, left bound to GL_TEXTURE_2D; pixels may
// be null. 0 (logged) when the GL refuses the upload.
GLuint createTexture(GLenum format, GLenum type, const void* pixels, int width, int height, int alignment);
GLuint createRGBATexture(int width, int height, const void* pixels, ETexFilter filter = 0);

// RGBA bytes of the texture, rows in the GL's order (the first row is y = 0).
void readRGBATexture(GLuint texture, int width, int height, uint8_t* dst);
void readRGBATexturePart(GLuint texture, int x, int y, int width, int height, uint8_t* dst);

}  // namespace MyGL
}  // namespace algotest
