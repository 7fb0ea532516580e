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

// The albums a picker browses: the photo library's folder first, then the album folders (as
// albumFolders lists them) ordered by their newest photo, newest first. Photos are the regular
// files with an extension the image providers open (jpg, jpeg, png, tif, tiff, dng,
// case-insensitive); hidden files and folders are left out, and so are albums without photos. A
// folder that cannot be read gives no album.
std::vector<PhotoAlbum> readPhotoAlbums(const std::string& libraryFolder, const std::string& picturesFolder);

// The folders that hold albums besides the library's own: the library's subfolders (its albums;
// in place of its shared folder, that folder's network folders), the pictures folder itself
// (unless it is the library's folder) and the pictures folder's subfolders, one level deep, in
// directory order, the links to folders after the folders. Hidden folders (such as an album's
// kept originals) are left out. A folder reached twice (the library's folder inside the pictures
// folder, or a link to a folder listed already) is listed once, under its own name. The pictures
// folder is listed even when it cannot be read.
std::vector<std::string> albumFolders(const std::string& libraryFolder, const std::string& picturesFolder);

// Whether the path names a photo by its extension.
bool isPhotoFileName(const std::string& path);
// Whether the path names a movie by its extension.
bool isVideoFileName(const std::string& path);

}  // namespace platform
