// The session records of the image providers: what reopens a stored session's photo.
#pragma once

#include <memory>
#include <string>

#include "Sessions/SessionObject.h"
#include "algotest/mathutils/vect.h"

class ImageProvider;

// A session object that turns back into a provider of the class that wrote it.
class ImageProvideSerializer : public SessionObject {
 public:
  // A new provider of the serializer's class with the record copied in; owned by the caller.
  virtual std::unique_ptr<ImageProvider> createProvider() const = 0;
  virtual void fillImageProvider(ImageProvider* provider) const = 0;
};

// The record every provider shares: sizes, orientation, alpha rules, texts and the indexes of the
// metadata and EXIF undo blobs (the pixels live in the editor's tiles). A restored provider takes
// over the blobs and deletes them when it is destroyed.
class BaseImageProviderSerializer : public ImageProvideSerializer {
 public:
  BaseImageProviderSerializer() = default;
  explicit BaseImageProviderSerializer(const ImageProvider& provider);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  std::unique_ptr<ImageProvider> createProvider() const override;
  void fillImageProvider(ImageProvider* provider) const override;

 private:
  vect2<int> m_originalSize{0, 0};
  vect2<int> m_optimizedSize{0, 0};
  vect2<int> m_selectedSize{0, 0};
  int m_metadataUndo = 0;
  float m_scale = 1.0f;
  int m_orientation = 0;
  bool m_mixAlpha = false;
  bool m_fixAlpha = false;
  unsigned long m_openMode = 0;
  std::string m_extension;
  std::string m_originalFileName;
  vect2<float> m_dpiSize{0, 0};
  int m_exifUndo = 0;
  bool m_needToOptimize = false;
  std::string m_photosAssetLocalID;
};

// One serializer per provider class: its type name and the class createProvider makes.
template <class Provider, const char* Name>
class ProviderSerializer : public BaseImageProviderSerializer {
 public:
  using BaseImageProviderSerializer::BaseImageProviderSerializer;
  static const std::string& staticTypeName() {
    static const std::string name = Name;
    return name;
  }
  const std::string& typeName() const override { return staticTypeName(); }
  std::unique_ptr<ImageProvider> createProvider() const override {
    auto provider = std::make_unique<Provider>();
    fillImageProvider(provider.get());
    return provider;
  }
};

class UIImageProvider;
class PNGImageProvider;
class TIFFImageProvider;
class JPGImageProvider;
class RAWImageProvider;
namespace provider_serializer_names {
inline constexpr char KUi[] = "UIImageProviderSerializer";
inline constexpr char KPng[] = "PngImageProviderSerializer";
inline constexpr char KTiff[] = "TiffImageProviderSerializer";
inline constexpr char KRaw[] = "RawImageProviderSerializer";
}  // namespace provider_serializer_names
using UiImageProviderSerializer = ProviderSerializer<UIImageProvider, provider_serializer_names::KUi>;
using PngImageProviderSerializer = ProviderSerializer<PNGImageProvider, provider_serializer_names::KPng>;
using TiffImageProviderSerializer = ProviderSerializer<TIFFImageProvider, provider_serializer_names::KTiff>;
using RawImageProviderSerializer = ProviderSerializer<RAWImageProvider, provider_serializer_names::KRaw>;

// The JPEG record adds the quality and keeps the common record as its child "parent".
class JpegImageProviderSerializer : public BaseImageProviderSerializer {
 public:
  JpegImageProviderSerializer() = default;
  explicit JpegImageProviderSerializer(const JPGImageProvider& provider);

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;
  std::unique_ptr<ImageProvider> createProvider() const override;
  void fillImageProvider(ImageProvider* provider) const override;

 private:
  int m_quality = 100;
};

// Registers the creators of every provider record with the serialisation factory, once.
void registerImageProviderSessionTypes();
