// Dumping a CPU image into the application's Documents folder; the platform layer names the folder.
#include "algotest/algotest/saveImageToDocuments.h"

#include "algotest/algotest/saveImage.h"

// Defined by the platform layer: the Documents folder as UTF-8 text; the argument is ignored.
std::string getPlatformDocumentRootFolder(const std::string& ignored);

namespace algotest {

bool saveImageToDocuments(const ImageIndexer<unsigned char>& image, const std::string& name, int quality) {
  const std::string documents = getPlatformDocumentRootFolder(std::string());
  return saveImage(image, (documents.empty() ? std::string(".") : documents) + "/" + name, quality);
}

}  // namespace algotest
