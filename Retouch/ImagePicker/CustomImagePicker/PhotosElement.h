// One photo of a gallery album, made by its album and owned by whoever asked for it.
#pragma once

// The base of the gallery's photos; each source of albums has its own kind.
class PhotosElement {
 public:
  PhotosElement() = default;
  virtual ~PhotosElement() = default;
  PhotosElement(const PhotosElement&) = delete;
  PhotosElement& operator=(const PhotosElement&) = delete;
};
