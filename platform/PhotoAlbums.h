// The read side of the folder photo library: albums (folders) and their photos, newest first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct PhotoAsset {
  std::string path;
  std::filesystem::file_time_type modified;
};

struct PhotoAlbum {
  std::string title;   // the folder's name
  std::string folder;
  std::vector<PhotoAsset> assets;  // newest first; equal times by file name
};

// The albums a picker browses: the photo library's folder first, then the pictures folder itself and
// each of its subfolders (one level deep; the library's folder is not listed twice), these ordered
// by their newest photo, newest first. Photos are the regular files with an extension the image
// providers open (jpg, jpeg, png, tif, tiff, dng, case-insensitive); hidden files and folders are
// left out, and so are albums without photos. A folder that cannot be read gives no album.
std::vector<PhotoAlbum> readPhotoAlbums(const std::string& libraryFolder, const std::string& picturesFolder);

// The folders below the library's that hold albums: the pictures folder itself (unless it is the
// library's folder) and each of its subfolders that is neither hidden nor the library's folder, in
// directory order, the links to folders after the folders. A folder reached twice (a link to the
// pictures folder or to one of its folders) is listed once. Empty when the pictures folder cannot
// be read.
std::vector<std::string> albumFolders(const std::string& libraryFolder, const std::string& picturesFolder);

// Whether the path names a photo by its extension.
bool isPhotoFileName(const std::string& path);
// Whether the path names a movie by its extension.
bool isVideoFileName(const std::string& path);

}  // namespace platform
