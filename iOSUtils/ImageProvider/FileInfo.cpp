// File entry records and the file attributes they carry.
#include "iOSUtils/ImageProvider/FileInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>

FileInfo FileInfo::forFile(const std::string& path) {
  FileInfo info;
  info.fileName = path;
  info.fileExtension = upperCasePathExtension(path);
  info.attributes = attributesOfFile(path);
  // The date is read back from the dictionary just built, so both fields agree; a file that stat
  // cannot read gets neither.
  if (info.attributes) info.modificationDate = (*info.attributes)[KFileModificationDateKey].dateValue();
  return info;
}

std::optional<platform::PropertyList> FileInfo::attributesOfFile(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  // Whole seconds plus the nanosecond part, then duration_cast to the clock's own tick, which
  // truncates anything finer.
  const auto modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
  platform::PropertyList attributes = platform::PropertyList::dictionary();
  attributes.set(KFileSizeKey, platform::PropertyList::integer(static_cast<int64_t>(status.st_size)));
  attributes.set(KFileModificationDateKey, platform::PropertyList::date(modified));
  return attributes;
}

std::string FileInfo::lastPathComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A path without a slash is its own last component; one ending in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileInfo::upperCasePathExtension(const std::string& path) {
  const std::string name = lastPathComponent(path);
  const size_t dot = name.find_last_of('.');
  // dot == 0 is a name that only starts with a dot, such as ".profile", which has no extension;
  // "photo.jpg" gives "JPG" and "name." gives empty text.
  if (dot == std::string::npos || dot == 0) return {};
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension;
}
