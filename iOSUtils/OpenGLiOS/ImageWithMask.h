// A bundle image as an interface image, with a JPEG's alpha from its mask file.
#pragma once

#include "platform/ui/Image.h"

#include <string>

// The named bundle image read as the textures read it (the device's variant, PNG before JPEG, a
// JPEG's alpha from "<name>_mask.png"; no edge repair), as an image of scale 2 on a retina
// display and 1 otherwise: grey, RGB or RGBA with straight alpha as decoded. Null when there is no
// such image or it cannot be decoded.
ui::ImagePtr imageWithMaskNamed(const std::string& name);
