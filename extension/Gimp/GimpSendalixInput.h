// The photo a GIMP image hands the plug-in: the image's own file when it shows exactly the drawable, else a JPEG made of the drawable's pixels.
#pragma once

#include <libgimp/gimp.h>

#include <optional>
#include <string>

#include "extension/Host/SendalixHostWindow.h"

namespace gimp_sendalix {

// The photo for one edit, and the file made for it that goes when the edit ends (empty when the
// image's own file is handed over).
struct GimpHandOver {
  sendalix_host::HostPhoto photo;
  std::string madeFile;
};

// Hands the image's own file over when GIMP reports the image clean, the drawable is its only
// layer and covers it, and a provider reads the file at the image's size; otherwise writes the
// drawable's pixels, read as 8-bit R'G'B' whatever the image's precision, as a quality-100 JPEG
// into the folder, with the image's EXIF, XMP and IPTC written by GIMP's metadata helpers. The
// image's adjustment parasite goes along; the rendered output goes into the folder too. Nothing,
// with the reason in error, when the JPEG cannot be written.
std::optional<GimpHandOver> handOverDrawable(gint32 image, gint32 drawable, const std::string& folder, std::string& error);

}  // namespace gimp_sendalix
