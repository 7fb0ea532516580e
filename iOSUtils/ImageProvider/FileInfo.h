// The record by which the system names an image file: path, extension, attributes, thumbnail place.
#pragma once

#include <optional>
#include <string>

#include "platform/PropertyList.h"

class FileInfo {
 public:
  // The attribute keys the providers read.
  static constexpr char KFileSizeKey[] = "NSFileSize";
  static constexpr char KFileModificationDateKey[] = "NSFileModificationDate";

  // An entry for a file opened from elsewhere: its name, upper-case extension, attributes and
  // modification date; no thumbnail place. A file the system cannot stat gets no attributes.
  static FileInfo forFile(const std::string& path);

  // The file system's size and modification date of a file; none when it cannot be read.
  static std::optional<platform::PropertyList> attributesOfFile(const std::string& path);
  // The upper-case extension of the last path component, without the dot; empty without one.
  static std::string upperCasePathExtension(const std::string& path);
  static std::string lastPathComponent(const std::string& path);

  std::string description() const { return "Filename- " + fileName + "\n"; }

  std::string fileName;
  std::string thumbnailName;
  bool thumbnailExists = false;
  // A dictionary of the keys above; none when the maker did not fill it.
  std::optional<platform::PropertyList> attributes;
  std::string fileExtension;
  std::optional<platform::PropertyList::Date> modificationDate;
  std::optional<platform::PropertyList> size;
  double scaleFactor = 0;
};
