// Image names turned into the tablet variant on a tablet.
#pragma once

#include <string>

// On a device of the tablet idiom every ".png" of the name becomes "~ipad.png" (icon.png becomes
// icon~ipad.png); on a phone, and for a name without ".png", the name comes back unchanged.
std::string ConvertImageName(const std::string& name);
