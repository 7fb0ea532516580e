// The folder-based photo library in place of the system's: albums are folders, assets are files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdjustmentData.h"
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
  // The same, never created.
  std::string folderPath() const;

  // Writes the encoded photo as a new file with the extension ("jpg", "png") and calls completion
  // once, on the calling thread. The metadata travels inside the encoded bytes; the library keeps
  // no copy of its own.
  void writeImageDataToSavedPhotosAlbum(const std::vector<uint8_t>& bytes,
                                        const std::optional<PropertyList>& metadata, const std::string& extension,
                                        const Completion& completion);
  // The path of the last photo written, empty before the first.
  std::string lastWrittenPath() const { return m_lastWritten; }

  // ---- Edits of library photos ----
  // The name of the hidden album sub-folder that keeps the untouched originals and the records.
  static constexpr char KOriginalsFolder[] = ".originals";
  static constexpr char KAdjustmentExtension[] = ".adjustment";
  // The sub-folder whose folders, one for each network, keep the photos handed to a network by
  // hand; each of them is an album.
  static constexpr char KSharedFolder[] = "Shared";

  // The photo a file is: its resolved path when that lies in the library's folder or in an album
  // below it (never in a hidden folder such as the originals'), however the path names it; empty
  // otherwise.
  std::string assetPathOfFile(const std::string& path) const;

  // The encoded JPEG of an edit; none when it could not be rendered.
  using EditRenderer = std::function<std::optional<std::vector<uint8_t>>()>;
  // error: why the edit failed, a sentence for the person that names the photo by its file name and
  // no path of the library (the log has those), null on success; assetPath: where the photo is
  // afterwards.
  using EditCompletion = std::function<void(const std::string* error, const std::string& assetPath)>;
  // Replaces a photo of the library with an edit of it, on the calling thread: the first edit keeps
  // the photo as "<album>/.originals/<file name>" (never replaced afterwards); the record goes
  // beside it as "<edit's file name>.adjustment"; then the rendered JPEG takes the photo's place.
  // A photo in another format gets its edit as "<stem>.jpg" (the next free name when that is
  // taken) and is left only in the originals. A derived name too long for the file system has its
  // stem cut. The edit and the kept original have the photo's mode (an edit in the photo's place
  // its owner too, where the process may set it). Each file is written to a temporary file of its
  // own, flushed and renamed into place, the photo last. A failure leaves the photo, its original
  // and its record as they were, and no edit ever replaces a photo whose original is not kept (nor
  // a photo that took the place of its last edit).
  void performEditOfAsset(const std::string& assetPath, const AdjustmentData& adjustment, const EditRenderer& render,
                          const EditCompletion& completion);

 private:
  std::string m_folder;
  std::string m_lastWritten;
};

// $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else
// $HOME/Pictures.
std::string picturesFolder();

}  // namespace platform
