// The header segments of a JPEG that describe its picture beside the EXIF block, carried from a photo into its edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg_segments {

// The ICC profile (APP2 "ICC_PROFILE"), XMP (APP1 "http://ns.adobe.com/xap/1.0/" and its extension
// "http://ns.adobe.com/xmp/extension/") and IPTC (APP13 "Photoshop 3.0") segments of a JPEG,
// whole (marker and length included) and in the file's order; empty for other bytes or a JPEG
// without them. A damaged segment length ends the walk.
std::vector<uint8_t> describingSegments(const std::vector<uint8_t>& jpeg);

// An ICC profile as the APP2 "ICC_PROFILE" segments a JPEG carries it in, split into as many
// numbered parts as it needs; empty when the profile is empty or larger than 255 parts hold.
std::vector<uint8_t> iccProfileSegments(const std::vector<uint8_t>& profile);

// The ICC profile a JPEG's APP2 "ICC_PROFILE" segments carry, their parts joined in the order of
// their numbers, wherever they stand; empty when there is none, and empty with a log line saying
// why when the parts make no whole profile (one missing or coming twice, a part numbered 0 or
// above the count, counts that disagree). A damaged segment length ends the walk.
std::vector<uint8_t> iccProfileOfSegments(const uint8_t* jpeg, size_t bytes);

// The JPEG with the segments put in after its leading APP0 and APP1 segments (JFIF, EXIF), where
// readers look for them; the JPEG as it is when it is none or the segments are empty.
std::vector<uint8_t> insertSegments(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segments);

}  // namespace jpeg_segments
