// The folder photo library's read side for the gallery: album folders as asset collections, files as
// assets, and fetches of both that remember their question so they can be asked again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class PhotoMediaType : int { Unknown = 0, Image = 1, Video = 2 };

// One file of the library.
struct PhotoLibraryAsset {
  // The file's path: a file moved or renamed is another asset.
  std::string localIdentifier;
  std::filesystem::file_time_type modificationDate{};
  PhotoMediaType mediaType = PhotoMediaType::Unknown;

  const std::string& path() const { return localIdentifier; }
  bool operator==(const PhotoLibraryAsset&) const = default;
};

// The kinds of asset collection the library answers for.
struct PhotoCollectionKind {
  static constexpr int64_t KAlbum = 1;
  static constexpr int64_t KSmartAlbum = 2;
  static constexpr int64_t KAlbumRegular = 2;
  static constexpr int64_t KSmartAlbumPanoramas = 201;
  static constexpr int64_t KSmartAlbumFavorites = 203;
  static constexpr int64_t KSmartAlbumUserLibrary = 209;
  static constexpr int64_t KSmartAlbumSelfPortraits = 210;
  static constexpr int64_t KSmartAlbumScreenshots = 211;
};

// One album: a folder, or every photo of the library at once.
struct PhotoLibraryCollection {
  // The album of every photo.
  static constexpr char KAllPhotosIdentifier[] = "AllPhotos";
  // The smart albums' titles in English; the screens translate them.
  static constexpr char KAllPhotosTitle[] = "All Photos";
  static constexpr char KScreenshotsTitle[] = "Screenshots";

  // "AllPhotos", or "folder:<device>:<inode>" so that a renamed folder stays the same album.
  std::string localIdentifier;
  // The folder's name, or the smart album's English title.
  std::string title;
  // Empty for the album of every photo.
  std::string folder;
  int64_t type = 0;
  int64_t subtype = 0;

  bool isSmartAlbum() const { return type == PhotoCollectionKind::KSmartAlbum; }
  bool operator==(const PhotoLibraryCollection&) const = default;
};

// The assets of one collection, oldest first (modification time, then file name), optionally only
// those of one media type.
class AssetFetchResult {
 public:
  AssetFetchResult() = default;
  AssetFetchResult(PhotoLibraryCollection collection, std::optional<PhotoMediaType> mediaType,
                   std::vector<PhotoLibraryAsset> assets)
      : m_collection(std::move(collection)), m_mediaType(mediaType), m_assets(std::move(assets)) {}

  const PhotoLibraryCollection& collection() const { return m_collection; }
  const std::optional<PhotoMediaType>& mediaType() const { return m_mediaType; }
  const std::vector<PhotoLibraryAsset>& objects() const { return m_assets; }
  size_t count() const { return m_assets.size(); }
  size_t countOfAssetsWithMediaType(PhotoMediaType mediaType) const;
  std::optional<PhotoLibraryAsset> firstObject() const;
  // The asset at the index; none past the end.
  std::optional<PhotoLibraryAsset> objectAtIndex(size_t index) const;

 private:
  PhotoLibraryCollection m_collection;
  std::optional<PhotoMediaType> m_mediaType;
  std::vector<PhotoLibraryAsset> m_assets;
};

// Asset collections, either those of one type and subtype or those with given identifiers.
class CollectionFetchResult {
 public:
  struct ByKind {
    int64_t type = 0;
    int64_t subtype = 0;
  };

  CollectionFetchResult() = default;
  CollectionFetchResult(ByKind kind, std::vector<PhotoLibraryCollection> collections)
      : m_kind(kind), m_collections(std::move(collections)) {}
  CollectionFetchResult(std::vector<std::string> identifiers, std::vector<PhotoLibraryCollection> collections)
      : m_identifiers(std::move(identifiers)), m_collections(std::move(collections)) {}

  // The question: a kind, or (when none) the identifiers.
  const std::optional<ByKind>& kind() const { return m_kind; }
  const std::vector<std::string>& identifiers() const { return m_identifiers; }
  const std::vector<PhotoLibraryCollection>& objects() const { return m_collections; }
  size_t count() const { return m_collections.size(); }

 private:
  std::optional<ByKind> m_kind;
  std::vector<std::string> m_identifiers;
  std::vector<PhotoLibraryCollection> m_collections;
};

enum class PhotoAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// What opening a library photo for editing needs: its file, and the identifier it is known by.
struct AssetEditingInput {
  std::string fullSizeImagePath;
  std::string assetLocalIdentifier;
};

// Reads the library folder and the pictures folder. Every fetch reads the disk at the time it is
// made; nothing is cached, so two fetches of one question compare old and new.
class PhotoLibraryFetch {
 public:
  PhotoLibraryFetch(std::string libraryFolder, std::string picturesFolder)
      : m_libraryFolder(std::move(libraryFolder)), m_picturesFolder(std::move(picturesFolder)) {}
  // The user's library: the photo library's folder (made when missing) and the pictures folder as
  // they are named now.
  static PhotoLibraryFetch sharedLibrary();

  const std::string& libraryFolder() const { return m_libraryFolder; }
  const std::string& picturesFolder() const { return m_picturesFolder; }

  // Authorised when both folders can be read, else denied.
  PhotoAuthorizationStatus authorizationStatus() const;

  // The kind's collections: the album of every photo (smart album, user library); the screenshots
  // folder of the pictures folder when it exists (smart album, screenshots); the library folder,
  // then the album folders as the picker lists them (the library's albums, the pictures folder and
  // its subfolders), the screenshots folder left out (album, regular), ordered by their newest
  // photo, newest first, folders without photos last by name. Every other kind has none.
  CollectionFetchResult fetchAssetCollections(int64_t type, int64_t subtype) const;
  // The collections with those identifiers that exist, in the order of the identifiers.
  CollectionFetchResult fetchAssetCollectionsWithLocalIdentifiers(const std::vector<std::string>& identifiers) const;
  // The collection's assets as they are now; an album whose folder is gone has none.
  AssetFetchResult fetchAssetsInCollection(const PhotoLibraryCollection& collection,
                                           std::optional<PhotoMediaType> mediaType) const;
  // The collection with that identifier as it is now (a renamed folder has its new title and path).
  std::optional<PhotoLibraryCollection> collectionWithLocalIdentifier(const std::string& identifier) const;

  // The same questions asked again now.
  CollectionFetchResult fetchAgain(const CollectionFetchResult& fetch) const;
  AssetFetchResult fetchAgain(const AssetFetchResult& fetch) const;

  // The editing input of a photo; none when its file has gone.
  std::optional<AssetEditingInput> contentEditingInput(const PhotoLibraryAsset& asset) const;

  // Every folder whose entries make the library's albums: the library folder and the album folders
  // (the library's albums, the pictures folder and its subfolders).
  std::vector<std::string> observedFolders() const;

 private:
  std::vector<PhotoLibraryCollection> allCollections() const;
  std::vector<PhotoLibraryCollection> regularAlbums() const;
  std::optional<PhotoLibraryCollection> screenshotsAlbum() const;

  std::string m_libraryFolder;
  std::string m_picturesFolder;
};

// The media type a file name stands for, by its extension.
PhotoMediaType mediaTypeOfFileName(const std::string& path);

}  // namespace platform
