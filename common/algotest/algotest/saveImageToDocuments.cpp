// Dumping a CPU image into the application's Documents folder; the platform layer names the folder.
#include "algotest/algotest/saveImageToDocuments.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "algotest/algotest/saveImage.h"

namespace algotest {

bool saveImageToDocuments(const ImageIndexer<unsigned char>& image, const std::string& name, int quality) {
  const std::string documents = getPlatformDocumentRootFolder(std::string());
  return saveImage(image, (documents.empty() ? std::string(".") : documents) + "/" + name, quality);
}

}  // namespace algotest
