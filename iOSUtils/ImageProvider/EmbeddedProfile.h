// The ICC colour profile a picture file carries, whatever its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace embedded_profile {

// The ICC profile embedded in JPEG bytes (the APP2 "ICC_PROFILE" segments joined in their sequence
// order), PNG bytes (the iCCP chunk, inflated) or TIFF bytes (the first directory's ICC profile
// tag); empty for other bytes or a picture without one.
std::vector<uint8_t> iccProfile(const uint8_t* data, size_t size);

}  // namespace embedded_profile
