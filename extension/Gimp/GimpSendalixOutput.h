// Putting the plug-in's edit back into the GIMP image: pixels, metadata and adjustment record as one undo step.
#pragma once

#include <libgimp/gimp.h>

#include <string>

#include "platform/ContentEditingOutput.h"

namespace gimp_sendalix {

// What became of the image.
enum class WriteBack { Unchanged, Written, Failed };

// A bare output (no adjustment data) changes nothing: Unchanged. An output without rendered
// content, or with a rendered JPEG that cannot be decoded at the drawable's size, changes nothing
// either: Failed, and the caller shows the reason. Otherwise the rendered pixels go into the
// drawable through its shadow buffer (its alpha as it was), the image's metadata becomes the
// rendered JPEG's, and the adjustment record goes on as the parasite, all in one undo group, and
// the displays are flushed: Written. The rendered file is removed in every case.
WriteBack writeBackEdit(gint32 image, gint32 drawable, const platform::ContentEditingOutput* output);

}  // namespace gimp_sendalix
