// The Documents folder's supported pictures and the cache of their thumbnails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/FileInfo.h"
#include "platform/PropertyList.h"

// Lists the supported image files of the Documents folder and keeps their thumbnails in a cache
// folder, with an index of the modification date each thumbnail was made for: a file whose date
// changed gets its thumbnail made again, a file that has gone loses it. Used on the main thread.
class DocumentsManager {
 public:
  static constexpr char KThumbnailsFolderName[] = "Thumbnails";
  static constexpr char KThumbnailsIndexName[] = "thumbnails.plist";

  // The program's Documents folder, with the cache in "Thumbnails" of the caches folder; scans at once.
  DocumentsManager();
  // Any folder pair (benchmarks and tests use their own); scans at once.
  DocumentsManager(std::string documentsFolder, std::string thumbnailsFolder);

  // Scans the folder again, replacing the entries; true when it holds at least one supported file.
  // A folder without one loses the whole cache folder.
  bool update();

  // The supported files, by name. The entries are shared with the album's photos and thumbnail
  // loaders, which mark an entry's thumbnail as made.
  const std::vector<std::shared_ptr<FileInfo>>& items() const { return m_items; }
  // The extensions that count as pictures, in upper case.
  static const std::vector<std::string>& supportedExtensions();
  // Path -> modification date as of the last scan; a path whose date could not be read has a None value.
  const platform::PropertyList::Dictionary& modifiedDates() const { return m_modifiedDates; }

  const std::string& documentsFolder() const { return m_documentsFolder; }
  const std::string& thumbnailsFolder() const { return m_thumbnailsFolder; }
  // Where the thumbnail of a file of the Documents folder is cached: named after the whole file
  // name, so that "shot.jpg" and "shot.png" never show each other's picture.
  static std::string thumbnailPath(const std::string& thumbnailsFolder, const std::string& fileName);

 private:
  std::shared_ptr<FileInfo> makeEntry(const std::string& name) const;
  // Marks the entries whose thumbnail no longer fits their file and drops the thumbnails of files
  // that have gone, against the dates the index recorded.
  void checkThumbnailsAgainstIndex(const platform::PropertyList& index);

  std::string m_documentsFolder;
  std::string m_thumbnailsFolder;
  std::vector<std::shared_ptr<FileInfo>> m_items;
  platform::PropertyList::Dictionary m_modifiedDates;
};
