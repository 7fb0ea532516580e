// The photo a GIMP layer hands the plug-in: a lossless PNG of the layer's pixels.
#pragma once

#include <libgimp/gimp.h>

#include <optional>
#include <string>

#include "extension/Host/SendalixHostWindow.h"

namespace gimp_sendalix {

// Writes the drawable's pixels, read as straight 8-bit R'G'B' (the alpha dropped, whatever the
// image's precision), as a PNG into the folder and hands it over for an edit whose rendered pixels
// come back into the layer; the image's adjustment parasite goes along, the rendered output goes
// into the folder too. The caller removes the PNG when the edit ends. Nothing, with the reason in
// error, when the PNG cannot be written.
std::optional<sendalix_host::HostPhoto> handOverDrawable(gint32 image, gint32 drawable, const std::string& folder,
                                                         std::string& error);

}  // namespace gimp_sendalix
