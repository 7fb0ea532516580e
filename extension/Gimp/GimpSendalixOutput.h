// Putting the plug-in's edit back into the GIMP layer: its pixels, losslessly, and the adjustment record as one undo step.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "platform/ContentEditingOutput.h"

namespace gimp_sendalix {

// What became of the image.
enum class WriteBack { Unchanged, Written, Failed };

// A bare output (no adjustment data) changes nothing: Unchanged. An output without rendered
// content, or whose rendered PNG cannot be decoded at the drawable's size, changes nothing either:
// Failed, with the reason in error. Otherwise, in one undo group: every pixel whose rendered colour
// differs from the 8-bit colour it was handed over with takes the rendered colour, converted to the
// layer's own format, with its alpha as it was; every other pixel keeps its bytes. The whole layer
// is written whatever the selection (which stays as it was), then the adjustment record goes on as
// the parasite; the image's metadata stays as it is. A layer gone or locked meanwhile is not
// written: Failed, with the reason, before any undo step; when GIMP refuses the pixels otherwise
// nothing else is changed: Failed, with GIMP's reason in error. The rendered file is removed in every case. The
// caller has made GIMP's refusals the plug-in's to report (GIMP_PDB_ERROR_HANDLER_PLUGIN).
WriteBack writeBackEdit(gint32 image, gint32 drawable, const platform::ContentEditingOutput* output, std::string& error);

}  // namespace gimp_sendalix
