// Loads bundle PNG images as GL textures, the way the platform's user interface does for the engine.
#pragma once

#include <string>

namespace mendora_test {

// The texture of the PNG file `name` in the bundle folder, or 0 with size 0 x 0 when the file is
// missing or unreadable. The texture's sides are the powers of two not smaller than the image,
// with the image in its first rows and columns (the resource drawers compute their texture
// coordinates that way); width and height receive the image's own size. Install it as a
// RecordingUserInterface's textureLoader; the GL context must be current.
unsigned loadBundleTexture(const std::string& name, int* width, int* height);

}  // namespace mendora_test
