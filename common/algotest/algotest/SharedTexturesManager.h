// Textures whose pixels the CPU could address directly, where the platform offers such storage.
#pragma once

#include <GLES2/gl2.h>

// The GL layer asks this manager first whenever it creates a texture and falls back to an
// ordinary texture when it declines; it reads and releases shared textures through it.
//
// Shared storage needs a platform pixel buffer that GL samples in place. Mesa's public
// interfaces offer none here (its memory objects take only the driver's own handles, and the
// headless display has no dma-buf import), so this build has no shared-texture support: every
// request is declined and every texture is an ordinary GL texture, read back through GL.
namespace SharedTexturesManager {

// False in this build.
bool hasSharedTextureSupport();

// The GL name of a new shared texture, or 0 when declined (always, in this build): the caller
// then makes an ordinary texture.
GLuint createTexture(GLenum format, GLenum type, const void* data, int width, int height, int alignment);

// Copies a rectangle of packed 4-byte pixels out of a shared texture; false (logged) for a
// texture the manager does not hold.
bool readSharedTextureData(GLuint texture, void* dst, int x, int y, int width, int height);

bool isSharedTexture(GLuint texture);

// Releases a shared texture; a name the manager does not hold is logged and left alone.
void deleteSharedTexture(GLuint texture);

// Forgets every shared texture (none in this build).
void releaseResources();

}  // namespace SharedTexturesManager
