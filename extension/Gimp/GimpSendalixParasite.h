// The edit's adjustment record kept on a GIMP image, as the photo application keeps an edit's adjustment data.
#pragma once

#include <libgimp/gimp.h>

#include <optional>

#include "platform/AdjustmentData.h"

namespace gimp_sendalix {

// Saved with the image in XCF and undone with the edit.
inline constexpr char KAdjustmentParasiteName[] = "sendalix-adjustment-data";

// The record on the image, when it carries one that reads as an adjustment record.
std::optional<platform::AdjustmentData> imageAdjustment(gint32 image);

// Puts the record on the image as the persistent, undoable parasite: the XML property list
// sendalix-host writes beside an edited photo. False when GIMP refused it.
bool attachImageAdjustment(gint32 image, const platform::AdjustmentData& adjustment);

}  // namespace gimp_sendalix
