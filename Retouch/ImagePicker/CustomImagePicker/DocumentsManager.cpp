// The Documents folder scan and the thumbnail cache's index of modification dates.
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "platform/AppFolders.h"
#include "platform/PrivateFiles.h"
#include "platform/PropertyListXml.h"

namespace {

using platform::PropertyList;

// The index keeps dates to the second (its file format has no finer unit), so a file matches its
// record when the two agree to the second.
bool documentsManagerSameRecordedDate(PropertyList::Date recorded, PropertyList::Date current) {
  return std::chrono::floor<std::chrono::seconds>(recorded) == std::chrono::floor<std::chrono::seconds>(current);
}

// The names in the folder, sorted so that the album's order does not depend on the file system;
// none when the folder cannot be read.
std::vector<std::string> documentsManagerFolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool documentsManagerIsSupported(const std::string& upperCaseExtension) {
  const auto& supported = DocumentsManager::supportedExtensions();
  return !upperCaseExtension.empty() &&
         std::find(supported.begin(), supported.end(), upperCaseExtension) != supported.end();
}

}  // namespace

DocumentsManager::DocumentsManager()
    : DocumentsManager(platform::documentsFolder(), platform::cachesFolder() + "/" + KThumbnailsFolderName) {}

DocumentsManager::DocumentsManager(std::string documentsFolder, std::string thumbnailsFolder)
    : m_documentsFolder(std::move(documentsFolder)), m_thumbnailsFolder(std::move(thumbnailsFolder)) {
  update();
}

const std::vector<std::string>& DocumentsManager::supportedExtensions() {
  static const std::vector<std::string> extensions = {
      "JPG", "JPEG", "PNG", "TIF", "TIFF", "NEF", "CR2", "ARW", "NRW", "ORF", "R3D", "SRW", "X3F", "PTX", "PEF",
      "RAF", "DNG", "3FR", "SRF", "SR2", "BAY", "CRW", "DCR", "KDC", "RW2", "ERF", "MEF", "MRW", "RAW", "RWL"};
  return extensions;
}

std::string DocumentsManager::thumbnailPath(const std::string& thumbnailsFolder, const std::string& fileName) {
  return thumbnailsFolder + "/" + fileName + "~thumbnail.jpg";
}

bool DocumentsManager::update() {
  m_items.clear();
  const std::vector<std::string> names = documentsManagerFolderNames(m_documentsFolder);
  // Only the cache's own folder: a caches folder that has gone is not made again here. The
  // thumbnails show the photos: the folder is the user's alone.
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::path(m_thumbnailsFolder).parent_path(), error))
    platform::makePrivateFolder(m_thumbnailsFolder);
  for (const std::string& name : names) {
    if (documentsManagerIsSupported(FileInfo::upperCasePathExtension(name))) m_items.push_back(makeEntry(name));
  }
  if (m_items.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_thumbnailsFolder, ignored);
    return false;
  }

  m_modifiedDates.clear();
  for (const auto& entry : m_items) {
    m_modifiedDates[entry->fileName] = entry->modificationDate ? PropertyList::date(*entry->modificationDate) : PropertyList();
  }
  // Without an index (the first scan) every thumbnail found is taken as it is.
  const std::string indexPath = m_thumbnailsFolder + "/" + KThumbnailsIndexName;
  if (std::filesystem::exists(indexPath)) {
    // An index that cannot be read counts as an empty one: every thumbnail is made again.
    checkThumbnailsAgainstIndex(platform::readPropertyListFile(indexPath).value_or(PropertyList::dictionary()));
  }
  // A file whose date cannot be read has no date to vouch for its thumbnail.
  for (const auto& entry : m_items) {
    if (!entry->modificationDate) entry->thumbnailExists = false;
  }
  // The index leaves out a path without a date, so the next scan counts its thumbnail as stale too.
  platform::writePropertyListFile(indexPath, PropertyList::dictionary(m_modifiedDates), {.mode = platform::KPrivateFileMode});
  return true;
}

std::shared_ptr<FileInfo> DocumentsManager::makeEntry(const std::string& name) const {
  auto entry = std::make_shared<FileInfo>(FileInfo::forFile(m_documentsFolder + "/" + name));
  entry->thumbnailName = thumbnailPath(m_thumbnailsFolder, name);
  std::error_code ignored;
  entry->thumbnailExists = std::filesystem::exists(entry->thumbnailName, ignored);
  return entry;
}

void DocumentsManager::checkThumbnailsAgainstIndex(const PropertyList& index) {
  for (const auto& entry : m_items) {
    const PropertyList& recorded = index[entry->fileName];
    if (recorded.kind() != PropertyList::Kind::Date || !entry->modificationDate ||
        !documentsManagerSameRecordedDate(recorded.dateValue(), *entry->modificationDate)) {
      entry->thumbnailExists = false;
    }
  }
  for (const auto& [path, date] : index.dictionaryValue()) {
    if (m_modifiedDates.contains(path)) continue;
    std::error_code ignored;
    std::filesystem::remove(thumbnailPath(m_thumbnailsFolder, FileInfo::lastPathComponent(path)), ignored);
  }
}
