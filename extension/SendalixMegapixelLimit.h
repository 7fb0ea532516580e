// Which picture the plug-in edits: the full-size file, or the display-size rendition when the photo is larger than the device's memory allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/PropertyList.h"

namespace sendalix {

// Devices below this much physical memory (a decimal two thousand million bytes) edit at most
// KSmallMegapixelLimit million pixels from the full-size file, the others KLargeMegapixelLimit.
constexpr uint64_t KLargeMemoryBytes = 2'000'000'000;
constexpr float KSmallMegapixelLimit = 12.0f;
constexpr float KLargeMegapixelLimit = 16.0f;

float megapixelLimitForPhysicalMemory(uint64_t bytes);

// The photo's megapixels from its properties' pixel width and height (a missing entry counts as
// 0), multiplied in single precision as the rule was tuned with.
double megapixelsOf(const platform::PropertyList& properties);

// Whether a photo with these properties is edited at display size under the limit: only when its
// megapixels exceed it.
bool editsDisplaySize(const platform::PropertyList& properties, float megapixelLimit);

// Why a picture of width x height cannot be edited at its own size, as a host that takes pixels
// needs it; nothing when it can. Refused: a side beyond what the rendered picture may have, more
// tiles than the engine's tiled image holds, or more tiles (1 MiB each) than the free-memory budget
// an opening may take (budgetMiB, the program's own opening rule).
std::optional<std::string> fullSizeRefusal(int64_t width, int64_t height, double budgetMiB);

}  // namespace sendalix
