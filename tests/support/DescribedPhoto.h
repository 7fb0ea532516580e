// A photo carrying every kind of description a camera or an organiser writes: EXIF with GPS, a colour profile, XMP and IPTC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The camera sample (a NIKON D2H photo with GPS entries, 500x375) with an ICC colour profile (APP2),
// an XMP packet (APP1) holding KDescribedPhotoXmpTitle as its title and an IPTC record (APP13)
// holding KDescribedPhotoIptcCaption as its caption after its EXIF block, in place of its own XMP
// and Photoshop resources.
inline constexpr char KDescribedPhotoSample[] = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/sample1.jpg";
inline constexpr char KDescribedPhotoXmpTitle[] = "Harbour at dawn";
inline constexpr char KDescribedPhotoIptcCaption[] = "Boats leaving the harbour";
// The description lcms gives the profile.
inline constexpr char KDescribedPhotoProfileDescription[] = "Described photo's profile";

// False when the sample cannot be read or the photo cannot be written.
bool writeDescribedPhoto(const std::string& path);

// The colour profile the described photo carries: sRGB described as KDescribedPhotoProfileDescription.
std::vector<uint8_t> describedPhotoIccProfile();

// A smooth width x height RGB picture carrying the profile, as a PNG (in its iCCP chunk) or a TIFF
// (in its ICC profile tag), written with libpng and libtiff; false when it cannot be written.
bool writeProfiledPng(const std::string& path, int width, int height, const std::vector<uint8_t>& profile);
bool writeProfiledTiff(const std::string& path, int width, int height, const std::vector<uint8_t>& profile);

}  // namespace testsupport
