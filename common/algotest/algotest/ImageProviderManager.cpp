// Chooses the bitmap-file provider for a file extension.
#include "algotest/algotest/ImageProviderManager.h"

#include <algorithm>
#include <cctype>

#include "algotest/algotest/JpgImageProvider.h"
#include "algotest/algotest/PngImageProvider.h"
#include "algotest/algotest/algotest_log.h"

namespace algotest {

// Lower-cases the extension byte by byte. It returns a new JpgImageProvider for "jpg" or "jpeg"
// and a new PngImageProvider for "png". For anything else it logs the lower-cased text and returns
// null. The comparison is exact, so a leading dot (".png") is not matched.
ImageProvider* ImageProviderManager::createImageProvider(const std::string& extension) const {
  std::string lower = extension;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "jpeg" || lower == "jpg") return new JpgImageProvider;
  if (lower == "png") return new PngImageProvider;
  logError(__FILE__, __LINE__, __func__, "File doen't supported : %s", lower.c_str());
  return nullptr;
}

}  // namespace algotest
