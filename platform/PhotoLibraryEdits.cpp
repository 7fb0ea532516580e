// Edits of library photos: the untouched original kept once, the adjustment record, the edit in the photo's place.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AtomicFile.h"
#include "platform/ContentEditingAdjustmentRecord.h"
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

std::vector<uint8_t> fileBytesOf(const std::string& text) { return {text.begin(), text.end()}; }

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

// The first of "<stem>.jpg", "<stem>-1.jpg", "<stem>-2.jpg"... that names nothing in the album.
fs::path freeJpegPathInAlbum(const fs::path& album, const std::string& stem) {
  fs::path candidate = album / (stem + ".jpg");
  for (int number = 1; libraryPathExists(candidate); ++number) candidate = album / (stem + "-" + std::to_string(number) + ".jpg");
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
    error = findOriginal();
    if (!error.empty()) return {};
    const std::optional<std::vector<uint8_t>> edit = render();
    if (!edit) {
      error = "The edit of " + m_asset.string() + " could not be rendered";
      return {};
    }
    const bool jpeg = isJpegFileName(m_asset);
    const fs::path editPath = jpeg ? m_asset : freeJpegPathInAlbum(m_album, m_asset.stem().string());
    error = keepOriginal();
    if (error.empty()) error = writeRecord(editPath.filename().string(), adjustment, *edit);
    if (error.empty() && !writeFileAtomically(editPath.string(), *edit, jpeg))
      error = "Cannot write the edit " + editPath.string();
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
  fs::path recordPath(const std::string& editName) const {
    return m_originals / (editName + PhotoLibrary::KAdjustmentExtension);
  }

  // Decides which original the edit keeps, creating nothing yet: the one the photo's record names,
  // else (a photo never edited) the photo itself. A recorded original that is gone, a photo that
  // is no longer the recorded edit, or a file of the photo's name in the originals that is not
  // this photo, refuses the edit: the photo's original would not be kept.
  std::string findOriginal() {
    std::error_code error;
    if (libraryPathExists(m_originals) && !fs::is_directory(m_originals, error))
      return "The originals folder " + m_originals.string() + " is not a folder";
    const fs::path record = recordPath(m_name);
    std::optional<PropertyList> previous;
    if (libraryPathExists(record)) {
      previous = readPropertyListFile(record.string());
      if (!previous || previous->kind() != PropertyList::Kind::Dictionary)
        return "The edit record " + record.string() + " cannot be read";
      m_originalName = (*previous)[KAdjustmentOriginalFileNameKey].stringValue();
      const std::string& digest = (*previous)[KAdjustmentEditDigestKey].stringValue();
      const std::optional<std::string> photo = readWholeFile(m_asset.string());
      if (!digest.empty() && (!photo || editDigestOf(*photo) != digest))
        return m_asset.string() + " was replaced after its last edit: its original is not kept";
    }
    if (m_originalName.empty()) m_originalName = m_name;
    const fs::path original = m_originals / m_originalName;
    if (!libraryPathExists(original)) {
      // A photo with a record is an edit already: it is no original to keep.
      if (previous) return "The original " + original.string() + " of " + m_asset.string() + " is missing";
      m_originalToKeep = true;
      return {};
    }
    if (!fs::is_regular_file(original, error)) return "The original " + original.string() + " is not a file";
    // Without a record the file can only be this photo's original from an edit that stopped
    // before its record was written, and then it holds the photo's bytes.
    if (!previous && readWholeFile(original.string()) != readWholeFile(m_asset.string()))
      return "Another photo's original is kept as " + original.string();
    return {};
  }

  std::string keepOriginal() {
    std::error_code error;
    if (!libraryPathExists(m_originals)) {
      if (!fs::create_directory(m_originals, error))
        return "Cannot create the originals folder " + m_originals.string() + ": " + error.message();
      m_madeOriginalsFolder = true;
    }
    if (!m_originalToKeep) return {};
    const std::optional<std::string> bytes = readWholeFile(m_asset.string());
    const fs::path original = m_originals / m_originalName;
    if (!bytes || !writeFileAtomically(original.string(), fileBytesOf(*bytes), false))
      return "Cannot keep the original of " + m_asset.string() + " as " + original.string();
    m_keptOriginal = original;
    return {};
  }

  std::string writeRecord(const std::string& editName, const AdjustmentData& adjustment,
                          const std::vector<uint8_t>& edit) {
    m_record = recordPath(editName);
    m_previousRecord = readWholeFile(m_record.string());
    PropertyList record = adjustmentRecord(adjustment);
    record.set(KAdjustmentOriginalFileNameKey, PropertyList::string(m_originalName));
    record.set(KAdjustmentEditDigestKey, PropertyList::string(editDigestOf(edit)));
    if (!writePropertyListFile(m_record.string(), record)) return "Cannot write the edit record " + m_record.string();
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
    const std::string error = assetPath + " is not a photo of the library " + folderPath();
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
