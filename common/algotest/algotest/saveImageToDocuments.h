// Dumping a CPU image into the application's Documents folder for inspection.
#pragma once

#include <string>

#include "algotest/algotest/ImageIndexer.h"

namespace algotest {

// saveImage to the Documents folder + "/" + name, or to "./" + name when the platform has no
// Documents folder.
bool saveImageToDocuments(const ImageIndexer<unsigned char>& image, const std::string& name, int quality);

}  // namespace algotest
