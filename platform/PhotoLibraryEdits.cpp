// Edits of library photos: the untouched original kept once, the adjustment record, the edit in the photo's place.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AtomicFile.h"
#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/FileNames.h"
#include "platform/OutsideFile.h"
#include "platform/PhotoLibrary.h"
#include "platform/PropertyListXml.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Beside the adjustment record's entries, the record of an edit names the original it was made
// from: a photo of another format keeps its original under its own name while its edits live under
// the JPEG name.
constexpr char KAdjustmentOriginalFileNameKey[] = "originalFileName";
// The edit's bytes as the record saw them written: a photo that no longer matches was put in the
// edit's place by someone else, and its own original is not kept.
constexpr char KAdjustmentEditDigestKey[] = "editDigest";
bool isJpegFileName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg";
}

bool libraryPathExists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// The photo's bytes; none (logged) when it is no regular file or cannot be read.
std::optional<std::vector<uint8_t>> photoBytes(const fs::path& path) {
  OutsideFileBytes file = readOutsideFile(path.string());
  if (file.read()) return std::move(file.bytes);
  ALGOTEST_LOG_ERROR("Cannot read the photo %s", file.failure.c_str());
  return std::nullopt;
}

// The record's text; none (logged) when it is no small regular file or cannot be read.
std::optional<std::string> recordText(const fs::path& path) {
  OutsideFileBytes file = readOutsideFile(path.string(), KMaxAdjustmentRecordBytes);
  if (file.read()) return std::string(file.bytes.begin(), file.bytes.end());
  ALGOTEST_LOG_ERROR("Cannot read the edit record %s", file.failure.c_str());
  return std::nullopt;
}

// The sentence a person reads, which names no path of the library's own; the log has the path.
std::string failure(const std::string& sentence, const fs::path& where) {
  ALGOTEST_LOG_ERROR("%s (%s)", sentence.c_str(), where.c_str());
  return sentence;
}

// FNV-1a over the bytes, as 16 hexadecimal digits.
template <typename Bytes>
std::string editDigestOf(const Bytes& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto byte : bytes) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The first of "<stem>.jpg", "<stem>-1.jpg", "<stem>-2.jpg"... that names nothing in the album,
// the stem cut where the name would be too long.
fs::path freeJpegPathInAlbum(const fs::path& album, const std::string& stem) {
  fs::path candidate = album / fileNameWithin(stem, ".jpg");
  for (int number = 1; libraryPathExists(candidate); ++number)
    candidate = album / fileNameWithin(stem, std::string("-").append(std::to_string(number)).append(".jpg"));
  return candidate;
}

// One edit of one photo, step by step, remembering what it changed so that a failure can put it
// back.
class PhotoLibraryAssetEdit {
 public:
  explicit PhotoLibraryAssetEdit(fs::path asset)
      : m_asset(std::move(asset)),
        m_album(m_asset.parent_path()),
        m_originals(m_album / PhotoLibrary::KOriginalsFolder),
        m_name(m_asset.filename().string()) {}

  // The photo's path afterwards; on failure the reason goes to error and nothing is left changed.
  std::string run(const AdjustmentData& adjustment, const PhotoLibrary::EditRenderer& render, std::string& error) {
    struct stat photo {};
    if (::stat(m_asset.c_str(), &photo) != 0) {
      error = failure("Cannot read " + m_name + ": " + std::strerror(errno), m_asset);
      return {};
    }
    m_photoMode = photo.st_mode & 07777;
    error = findOriginal();
    if (!error.empty()) return {};
    const std::optional<std::vector<uint8_t>> edit = render();
    if (!edit) {
      error = failure("The edit of " + m_name + " could not be rendered", m_asset);
      return {};
    }
    const bool jpeg = isJpegFileName(m_asset);
    const fs::path editPath = jpeg ? m_asset : freeJpegPathInAlbum(m_album, m_asset.stem().string());
    error = keepOriginal();
    if (error.empty()) error = writeRecord(editPath.filename().string(), adjustment, *edit);
    // A JPEG's edit keeps the mode of the photo it replaces; an edit beside a photo of another
    // format takes that photo's mode, as it takes its place in the album.
    if (error.empty() && !writeFileAtomically(editPath.string(), *edit,
                                              {.mayReplace = jpeg, .mode = jpeg ? std::nullopt : std::optional(m_photoMode)}))
      error = failure("Cannot write the edit of " + m_name + ": " + std::strerror(errno), editPath);
    if (!error.empty()) {
      rollBack();
      return {};
    }
    // The photo of another format now lives only in the originals.
    std::error_code removal;
    if (!jpeg && !fs::remove(m_asset, removal))
      ALGOTEST_LOG_ERROR("The edited photo %s stays beside its edit: %s", m_asset.c_str(), removal.message().c_str());
    return editPath.string();
  }

 private:
  // "<edit's name>.adjustment"; a name too long for that has its stem cut and marked with the digest
  // of the whole name, so that two long names that begin alike keep records of their own.
  fs::path recordPath(const std::string& editName) const {
    const std::string name = editName + PhotoLibrary::KAdjustmentExtension;
    if (name.size() <= KMaxFileNameBytes) return m_originals / name;
    const std::string tail = std::string("~").append(editDigestOf(editName)).append(PhotoLibrary::KAdjustmentExtension);
    return m_originals / fileNameWithin(editName, tail);
  }

  // Decides which original the edit keeps, creating nothing yet: the one the photo's record names,
  // else (a photo never edited) the photo itself. A recorded original that is gone, a photo that
  // is no longer the recorded edit, or a file of the photo's name in the originals that is not
  // this photo, refuses the edit: the photo's original would not be kept.
  std::string findOriginal() {
    std::error_code error;
    if (libraryPathExists(m_originals) && !fs::is_directory(m_originals, error))
      return failure("The album's originals cannot be kept: a file has the name of their folder", m_originals);
    const fs::path record = recordPath(m_name);
    std::optional<PropertyList> previous;
    if (libraryPathExists(record)) {
      const std::optional<std::string> text = recordText(record);
      if (text) previous = readPropertyListXml(*text);
      if (!previous || previous->kind() != PropertyList::Kind::Dictionary)
        return failure("The record of the last edit of " + m_name + " cannot be read", record);
      m_originalName = (*previous)[KAdjustmentOriginalFileNameKey].stringValue();
      const std::string& digest = (*previous)[KAdjustmentEditDigestKey].stringValue();
      const std::optional<std::vector<uint8_t>> photo = photoBytes(m_asset);
      if (!digest.empty() && (!photo || editDigestOf(*photo) != digest))
        return failure(m_name + " was replaced after its last edit: its original is not kept", m_asset);
    }
    if (m_originalName.empty()) m_originalName = m_name;
    const fs::path original = m_originals / m_originalName;
    if (!libraryPathExists(original)) {
      // A photo with a record is an edit already: it is no original to keep.
      if (previous) return failure("The original of " + m_name + " is missing", original);
      m_originalToKeep = true;
      return {};
    }
    if (!fs::is_regular_file(original, error)) return failure("The original of " + m_name + " is not a file", original);
    // Without a record the file can only be this photo's original from an edit that stopped
    // before its record was written, and then it holds the photo's bytes.
    if (!previous && photoBytes(original) != photoBytes(m_asset))
      return failure("Another photo's original is kept under the name " + m_name, original);
    return {};
  }

  std::string keepOriginal() {
    std::error_code error;
    if (!libraryPathExists(m_originals)) {
      if (!fs::create_directory(m_originals, error))
        return failure("The album's folder of originals cannot be made: " + error.message(), m_originals);
      m_madeOriginalsFolder = true;
    }
    if (!m_originalToKeep) return {};
    const std::optional<std::vector<uint8_t>> bytes = photoBytes(m_asset);
    const fs::path original = m_originals / m_originalName;
    if (!bytes) return failure("Cannot read " + m_name + " to keep its original", m_asset);
    // The kept original is the user's photo still: whoever could not read the photo cannot read it.
    if (!writeFileAtomically(original.string(), *bytes, {.mayReplace = false, .mode = m_photoMode}))
      return failure("Cannot keep the original of " + m_name + ": " + std::strerror(errno), original);
    m_keptOriginal = original;
    return {};
  }

  std::string writeRecord(const std::string& editName, const AdjustmentData& adjustment,
                          const std::vector<uint8_t>& edit) {
    m_record = recordPath(editName);
    if (libraryPathExists(m_record)) m_previousRecord = recordText(m_record);
    PropertyList record = adjustmentRecord(adjustment);
    record.set(KAdjustmentOriginalFileNameKey, PropertyList::string(m_originalName));
    record.set(KAdjustmentEditDigestKey, PropertyList::string(editDigestOf(edit)));
    // The record tells what was done to the user's photo: it is as private as the photo and its
    // kept original.
    if (!writePropertyListFile(m_record.string(), record, {.mode = m_photoMode}))
      return failure("Cannot write the record of the edit of " + m_name + ": " + std::strerror(errno), m_record);
    m_recordWritten = true;
    return {};
  }

  void rollBack() {
    std::error_code ignored;
    if (m_recordWritten) {
      if (!m_previousRecord || !writeFileAtomically(m_record.string(), *m_previousRecord)) fs::remove(m_record, ignored);
    }
    if (!m_keptOriginal.empty()) fs::remove(m_keptOriginal, ignored);
    if (m_madeOriginalsFolder) fs::remove(m_originals, ignored);
  }

  const fs::path m_asset;
  const fs::path m_album;
  const fs::path m_originals;
  const std::string m_name;
  mode_t m_photoMode = 0;
  std::string m_originalName;
  bool m_originalToKeep = false;
  bool m_madeOriginalsFolder = false;
  fs::path m_keptOriginal;
  fs::path m_record;
  std::optional<std::string> m_previousRecord;
  bool m_recordWritten = false;
};

}  // namespace

std::string PhotoLibrary::assetPathOfFile(const std::string& path) const {
  std::error_code error;
  const fs::path file = fs::canonical(path, error);
  if (error || !fs::is_regular_file(file, error)) return {};
  const fs::path library = fs::canonical(folderPath(), error);
  if (error) return {};
  auto inFile = file.begin();
  for (auto inLibrary = library.begin(); inLibrary != library.end(); ++inLibrary, ++inFile)
    if (inFile == file.end() || *inFile != *inLibrary) return {};
  if (inFile == file.end()) return {};
  for (; inFile != file.end(); ++inFile)
    if (inFile->string().empty() || inFile->string()[0] == '.') return {};
  return file.string();
}

void PhotoLibrary::performEditOfAsset(const std::string& assetPath, const AdjustmentData& adjustment,
                                      const EditRenderer& render, const EditCompletion& completion) {
  const std::string asset = assetPathOfFile(assetPath);
  if (asset.empty()) {
    const std::string error =
        failure(fs::path(assetPath).filename().string() + " is not a photo of the library", assetPath);
    completion(&error, assetPath);
    return;
  }
  std::string error;
  const std::string edited = PhotoLibraryAssetEdit(asset).run(adjustment, render, error);
  if (!error.empty()) {
    completion(&error, asset);
    return;
  }
  completion(nullptr, edited);
}

}  // namespace platform
