// Fetching the folder photo library's albums and files as the gallery asks for them.
#include "platform/PhotoLibraryFetch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/PhotoAlbums.h"
#include "platform/PhotoLibrary.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The pictures folder's subfolder that becomes the screenshots smart album and is kept out of the
// regular albums.
constexpr char KScreenshotsFolderName[] = "Screenshots";

// Dot-files are skipped when assets are listed. An empty file name, as for a path ending in a
// separator, counts as not hidden.
bool isHiddenName(const fs::path& path) {
  const std::string name = path.filename().string();
  return !name.empty() && name[0] == '.';
}

bool isReadableFolder(const std::string& folder) {
  std::error_code error;
  // The folder must be both listable (R) and enterable (X); a missing folder or a failed check
  // reads as not readable.
  return fs::is_directory(folder, error) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

// Identified by device and inode, so a rename keeps the album; empty when the folder is gone.
std::string folderIdentifier(const std::string& folder) {
  struct stat status {};
  // A failed stat or a path that is no folder gives the empty identifier, which folderCollection
  // treats as no album. Example: device 2049, inode 131 gives "folder:2049:131".
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return "";
  return "folder:" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

std::optional<PhotoLibraryCollection> folderCollection(const std::string& folder, int64_t type, int64_t subtype,
                                                       std::string title) {
  std::string identifier = folderIdentifier(folder);
  // A missing folder yields no collection, so a vanished album drops out of every list built from
  // this.
  if (identifier.empty()) return std::nullopt;
  return PhotoLibraryCollection{std::move(identifier), std::move(title), folder, type, subtype};
}

// The folder's own files (not those of its subfolders) that are photos or movies.
void appendFolderAssets(const std::string& folder, std::vector<PhotoLibraryAsset>& assets) {
  std::error_code error;
  // The error-code overloads end the loop at the first failure instead of throwing; an unreadable
  // folder adds no assets.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code statError;
    // statError belongs to one entry: a file whose status cannot be read is skipped without ending
    // the listing.
    if (isHiddenName(it->path()) || !it->is_regular_file(statError)) continue;
    const PhotoMediaType mediaType = mediaTypeOfFileName(it->path().string());
    if (mediaType == PhotoMediaType::Unknown) continue;
    const fs::file_time_type modified = it->last_write_time(statError);
    // A file whose time cannot be read is left out, since the date orders the assets and marks
    // them changed.
    if (statError) continue;
    assets.push_back({it->path().string(), modified, mediaType});
  }
}

// Oldest first, so that a long album opens at its newest photos, which sit at its end.
void sortOldestFirst(std::vector<PhotoLibraryAsset>& assets) {
  std::sort(assets.begin(), assets.end(), [](const PhotoLibraryAsset& a, const PhotoLibraryAsset& b) {
    // Ties on time fall back to file name, then full path, so the order is total. Two fetches of
    // the same files then list them alike, and the diff shows no spurious moves.
    if (a.modificationDate != b.modificationDate) return a.modificationDate < b.modificationDate;
    const fs::path nameA = fs::path(a.path()).filename(), nameB = fs::path(b.path()).filename();
    if (nameA != nameB) return nameA < nameB;
    return a.path() < b.path();
  });
}

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  // Compares the file system objects, so a differently spelled path to the same folder matches; an
  // error, such as a missing folder, counts as different.
  return fs::equivalent(a, b, error);
}

// The time of the folder's newest photo; none without one.
std::optional<fs::file_time_type> newestPhotoTime(const std::string& folder) {
  std::vector<PhotoLibraryAsset> assets;
  appendFolderAssets(folder, assets);
  std::optional<fs::file_time_type> newest;
  for (const PhotoLibraryAsset& asset : assets) {
    // Movies do not count: a folder holding only movies has no newest photo and sorts after the
    // folders with photos.
    if (asset.mediaType == PhotoMediaType::Image && (!newest || asset.modificationDate > *newest))
      newest = asset.modificationDate;
  }
  return newest;
}

}  // namespace

PhotoMediaType mediaTypeOfFileName(const std::string& path) {
  // Photo names are checked first, so a name both checks accept counts as a photo.
  if (isPhotoFileName(path)) return PhotoMediaType::Image;
  if (isVideoFileName(path)) return PhotoMediaType::Video;
  return PhotoMediaType::Unknown;
}

size_t AssetFetchResult::countOfAssetsWithMediaType(PhotoMediaType mediaType) const {
  return size_t(std::count_if(m_assets.begin(), m_assets.end(),
                              [mediaType](const PhotoLibraryAsset& asset) { return asset.mediaType == mediaType; }));
}

std::optional<PhotoLibraryAsset> AssetFetchResult::firstObject() const { return objectAtIndex(0); }

std::optional<PhotoLibraryAsset> AssetFetchResult::objectAtIndex(size_t index) const {
  // Any out-of-range index, including index 0 of an empty fetch, gives none; firstObject relies on
  // this.
  if (index >= m_assets.size()) return std::nullopt;
  return m_assets[index];
}

PhotoLibraryFetch PhotoLibraryFetch::sharedLibrary() {
  // Made when missing, as the picker does, so a user who never saved a photo still has a library.
  return PhotoLibraryFetch(PhotoLibrary::sharedLibrary().folder(), platform::picturesFolder());
}

PhotoAuthorizationStatus PhotoLibraryFetch::authorizationStatus() const {
  // Authorized only when both folders can be listed and entered; either one failing denies.
  return isReadableFolder(m_libraryFolder) && isReadableFolder(m_picturesFolder) ? PhotoAuthorizationStatus::Authorized
                                                                                 : PhotoAuthorizationStatus::Denied;
}

std::optional<PhotoLibraryCollection> PhotoLibraryFetch::screenshotsAlbum() const {
  // None when the folder does not exist.
  const std::string folder = (fs::path(m_picturesFolder) / KScreenshotsFolderName).string();
  return folderCollection(folder, PhotoCollectionKind::KSmartAlbum, PhotoCollectionKind::KSmartAlbumScreenshots,
                          PhotoLibraryCollection::KScreenshotsTitle);
}

std::vector<PhotoLibraryCollection> PhotoLibraryFetch::regularAlbums() const {
  struct Candidate {
    PhotoLibraryCollection collection;
    std::optional<fs::file_time_type> newest;
  };
  std::vector<Candidate> candidates;
  const std::string screenshots = (fs::path(m_picturesFolder) / KScreenshotsFolderName).string();
  for (const std::string& folder : albumFolders(m_libraryFolder, m_picturesFolder)) {
    // The screenshots folder has its own smart album, so it is skipped here even when albumFolders
    // lists it.
    if (sameFolder(folder, screenshots)) continue;
    std::optional<PhotoLibraryCollection> collection = folderCollection(
        folder, PhotoCollectionKind::KAlbum, PhotoCollectionKind::KAlbumRegular, fs::path(folder).filename().string());
    // The newest photo time is worked out once per album here, not inside the comparator, where
    // each folder would be listed many times.
    if (collection) candidates.push_back({std::move(*collection), newestPhotoTime(folder)});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Albums with photos come first, newest first; ties and albums without photos go by title.
    // Example: A (photo yesterday), B (none), C (photo today) gives C, A, B.
    if (a.newest.has_value() != b.newest.has_value()) return a.newest.has_value();
    if (a.newest && *a.newest != *b.newest) return *a.newest > *b.newest;
    return a.collection.title < b.collection.title;
  });
  std::vector<PhotoLibraryCollection> albums;
  const std::string libraryTitle = fs::path(m_libraryFolder).filename().string();
  // When the library folder exists it heads the regular albums, before the sorted ones, titled by
  // its folder name.
  if (std::optional<PhotoLibraryCollection> library = folderCollection(
          m_libraryFolder, PhotoCollectionKind::KAlbum, PhotoCollectionKind::KAlbumRegular, libraryTitle))
    albums.push_back(std::move(*library));
  for (Candidate& candidate : candidates) albums.push_back(std::move(candidate.collection));
  return albums;
}

std::vector<PhotoLibraryCollection> PhotoLibraryFetch::allCollections() const {
  // All Photos has a fixed identifier and no folder, so it is listed even when no folder exists.
  // It leads, then comes the screenshots album, then the regular albums.
  std::vector<PhotoLibraryCollection> collections = {
      {PhotoLibraryCollection::KAllPhotosIdentifier, PhotoLibraryCollection::KAllPhotosTitle, "",
       PhotoCollectionKind::KSmartAlbum, PhotoCollectionKind::KSmartAlbumUserLibrary}};
  if (std::optional<PhotoLibraryCollection> screenshots = screenshotsAlbum()) collections.push_back(*screenshots);
  for (PhotoLibraryCollection& album : regularAlbums()) collections.push_back(std::move(album));
  return collections;
}

CollectionFetchResult PhotoLibraryFetch::fetchAssetCollections(int64_t type, int64_t subtype) const {
  std::vector<PhotoLibraryCollection> collections = allCollections();
  // Filtering the full list keeps allCollections' order in the result.
  std::erase_if(collections, [&](const PhotoLibraryCollection& collection) {
    return collection.type != type || collection.subtype != subtype;
  });
  // The kind is kept so that fetchAgain can ask the same question later.
  return CollectionFetchResult(CollectionFetchResult::ByKind{type, subtype}, std::move(collections));
}

CollectionFetchResult PhotoLibraryFetch::fetchAssetCollectionsWithLocalIdentifiers(
    const std::vector<std::string>& identifiers) const {
  const std::vector<PhotoLibraryCollection> all = allCollections();
  std::vector<PhotoLibraryCollection> found;
  // Results follow the order of the requested identifiers. Unknown identifiers are dropped, and a
  // repeated identifier appears twice.
  for (const std::string& identifier : identifiers) {
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const PhotoLibraryCollection& collection) { return collection.localIdentifier == identifier; });
    if (it != all.end()) found.push_back(*it);
  }
  // The requested identifiers are kept, not the found ones, so fetchAgain still asks for an album
  // that was missing and comes back.
  return CollectionFetchResult(identifiers, std::move(found));
}

std::optional<PhotoLibraryCollection> PhotoLibraryFetch::collectionWithLocalIdentifier(const std::string& identifier) const {
  // Goes through allCollections, so each lookup lists every album folder's photos to rank the
  // albums.
  CollectionFetchResult fetch = fetchAssetCollectionsWithLocalIdentifiers({identifier});
  if (fetch.count() == 0) return std::nullopt;
  return fetch.objects().front();
}

AssetFetchResult PhotoLibraryFetch::fetchAssetsInCollection(const PhotoLibraryCollection& collection,
                                                            std::optional<PhotoMediaType> mediaType) const {
  std::vector<PhotoLibraryAsset> assets;
  // All Photos joins the library folder's own files with those of every album folder.
  if (collection.localIdentifier == PhotoLibraryCollection::KAllPhotosIdentifier) {
    appendFolderAssets(m_libraryFolder, assets);
    for (const std::string& folder : albumFolders(m_libraryFolder, m_picturesFolder))
      appendFolderAssets(folder, assets);
  } else if (folderIdentifier(collection.folder) == collection.localIdentifier) {
    appendFolderAssets(collection.folder, assets);
  }
  // The media type filter runs before the sort and is stored in the result, so fetchAgain applies
  // the same filter.
  if (mediaType) std::erase_if(assets, [&](const PhotoLibraryAsset& asset) { return asset.mediaType != *mediaType; });
  sortOldestFirst(assets);
  return AssetFetchResult(collection, mediaType, std::move(assets));
}

CollectionFetchResult PhotoLibraryFetch::fetchAgain(const CollectionFetchResult& fetch) const {
  // A fetch by kind is asked by kind again, so newly appeared albums join it; any other fetch asks
  // again for its recorded identifiers.
  if (fetch.kind()) return fetchAssetCollections(fetch.kind()->type, fetch.kind()->subtype);
  return fetchAssetCollectionsWithLocalIdentifiers(fetch.identifiers());
}

AssetFetchResult PhotoLibraryFetch::fetchAgain(const AssetFetchResult& fetch) const {
  // The album is looked up by identifier, so a renamed folder is followed to its new path.
  std::optional<PhotoLibraryCollection> collection = collectionWithLocalIdentifier(fetch.collection().localIdentifier);
  // A vanished album gives an empty fetch with the old collection, so a diff against it reports
  // every asset removed.
  if (!collection) return AssetFetchResult(fetch.collection(), fetch.mediaType(), {});
  return fetchAssetsInCollection(*collection, fetch.mediaType());
}

std::optional<AssetEditingInput> PhotoLibraryFetch::contentEditingInput(const PhotoLibraryAsset& asset) const {
  std::error_code error;
  // A file removed since the fetch, or now no regular file, gives no input; the check follows
  // symbolic links.
  if (!fs::is_regular_file(asset.path(), error)) return std::nullopt;
  return AssetEditingInput{asset.path(), asset.localIdentifier};
}

std::vector<std::string> PhotoLibraryFetch::observedFolders() const {
  // The library folder plus each album folder; PhotoLibraryChanges watches these.
  std::vector<std::string> folders = {m_libraryFolder};
  for (std::string& folder : albumFolders(m_libraryFolder, m_picturesFolder)) folders.push_back(std::move(folder));
  return folders;
}

}  // namespace platform
