// Listing the folder photo library and the pictures folder as albums of photos, newest first.
#include "platform/PhotoAlbums.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "platform/PhotoLibrary.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr std::array<const char*, 6> KPhotoExtensions = {"jpg", "jpeg", "png", "tif", "tiff", "dng"};

// Movies a camera or a phone leaves beside its photos; the library lists them but no picker shows them.
constexpr std::array<const char*, 7> KVideoExtensions = {"mp4", "mov", "m4v", "avi", "mkv", "webm", "3gp"};

// The extension without its dot, in lower case; empty when the name has none.
std::string lowerCaseExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  if (extension.size() < 2) return "";
  extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

bool isHidden(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

// The album of the folder's photos (not those of its subfolders); empty assets when none or unreadable.
PhotoAlbum readAlbum(const fs::path& folder) {
  PhotoAlbum album;
  album.title = folder.filename().string();
  album.folder = folder.string();
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code statError;
    if (isHidden(entry.path()) || !entry.is_regular_file(statError) || !isPhotoFileName(entry.path().string())) continue;
    const fs::file_time_type modified = entry.last_write_time(statError);
    if (statError) continue;
    album.assets.push_back({entry.path().string(), modified});
  }
  std::sort(album.assets.begin(), album.assets.end(), [](const PhotoAsset& a, const PhotoAsset& b) {
    if (a.modified != b.modified) return a.modified > b.modified;
    return fs::path(a.path).filename() < fs::path(b.path).filename();
  });
  return album;
}

// A folder as the file system knows it, however a path reaches it.
using FolderIdentity = std::pair<dev_t, ino_t>;

std::optional<FolderIdentity> folderIdentity(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return FolderIdentity{status.st_dev, status.st_ino};
}

}  // namespace

bool isPhotoFileName(const std::string& path) {
  const std::string extension = lowerCaseExtension(path);
  return std::find(KPhotoExtensions.begin(), KPhotoExtensions.end(), extension) != KPhotoExtensions.end();
}

bool isVideoFileName(const std::string& path) {
  const std::string extension = lowerCaseExtension(path);
  return std::find(KVideoExtensions.begin(), KVideoExtensions.end(), extension) != KVideoExtensions.end();
}

std::vector<std::string> albumFolders(const std::string& libraryFolder, const std::string& picturesFolder) {
  std::set<FolderIdentity> listed;
  if (const std::optional<FolderIdentity> library = folderIdentity(libraryFolder)) listed.insert(*library);
  std::vector<std::string> folders;
  const auto listOnce = [&](const fs::path& folder) {
    const std::optional<FolderIdentity> identity = folderIdentity(folder);
    if (identity && listed.insert(*identity).second) folders.push_back(folder.string());
  };
  // The folders themselves before links to folders, so that a folder reached both ways is listed
  // under its own name.
  std::vector<fs::path> links;
  const auto listSubfolders = [&](const fs::path& parent, const auto& listFolder) {
    std::error_code error;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
      std::error_code statError;
      if (isHidden(it->path()) || !it->is_directory(statError)) continue;
      if (it->is_symlink(statError)) {
        links.push_back(it->path());
      } else {
        listFolder(it->path());
      }
    }
  };
  // The library's shared folder holds no photos of its own: its network folders are albums.
  listSubfolders(libraryFolder, [&](const fs::path& folder) {
    if (folder.filename() == PhotoLibrary::KSharedFolder) {
      listSubfolders(folder, listOnce);
    } else {
      listOnce(folder);
    }
  });
  // A pictures folder that cannot be looked at is listed still; its album comes out empty.
  const std::optional<FolderIdentity> pictures = folderIdentity(picturesFolder);
  if (!pictures || listed.insert(*pictures).second) folders.push_back(picturesFolder);
  listSubfolders(picturesFolder, listOnce);
  for (const fs::path& link : links) listOnce(link);
  return folders;
}

std::vector<PhotoAlbum> readPhotoAlbums(const std::string& libraryFolder, const std::string& picturesFolder) {
  std::vector<PhotoAlbum> albums;
  PhotoAlbum library = readAlbum(libraryFolder);
  if (!library.assets.empty()) albums.push_back(std::move(library));

  std::vector<PhotoAlbum> pictures;
  for (const std::string& folder : albumFolders(libraryFolder, picturesFolder)) pictures.push_back(readAlbum(folder));
  std::erase_if(pictures, [](const PhotoAlbum& album) { return album.assets.empty(); });
  std::stable_sort(pictures.begin(), pictures.end(), [](const PhotoAlbum& a, const PhotoAlbum& b) {
    if (a.assets.front().modified != b.assets.front().modified) return a.assets.front().modified > b.assets.front().modified;
    return a.title < b.title;
  });
  for (PhotoAlbum& album : pictures) albums.push_back(std::move(album));
  return albums;
}

}  // namespace platform
