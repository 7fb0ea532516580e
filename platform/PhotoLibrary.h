// The folder-based photo library in place of the system's: albums are folders, assets are files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList.h"

namespace platform {

// The library lives in $XDG_PICTURES_DIR/Mendora ("Pictures" in the home folder when the user's
// folders do not name one). Saved photos go straight into it.
class PhotoLibrary {
 public:
  // error: why the write failed, null on success.
  using Completion = std::function<void(const std::string* error)>;

  static PhotoLibrary& sharedLibrary();
  // A library over another folder (tests).
  explicit PhotoLibrary(std::string folder);

  // The library's folder: the one given, else the pictures folder's "Mendora", created when missing.
  std::string folder() const;

  // Writes the encoded photo as a new file with the extension ("jpg", "png") and calls completion
  // once, on the calling thread. The metadata travels inside the encoded bytes; the library keeps
  // no copy of its own.
  void writeImageDataToSavedPhotosAlbum(const std::vector<uint8_t>& bytes,
                                        const std::optional<PropertyList>& metadata, const std::string& extension,
                                        const Completion& completion);
  // The path of the last photo written, empty before the first.
  std::string lastWrittenPath() const { return m_lastWritten; }

 private:
  std::string m_folder;
  std::string m_lastWritten;
};

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else
// $HOME/Pictures.
std::string picturesFolder();

}  // namespace platform
