// The web view's rules for image addresses (bundle files and data: pictures only) and tapped links.
#include "platform/ui/WebViewAddresses.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/PlatformImageCodecs.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ui {
namespace {

std::string webViewLowerCase(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values; only
  // ASCII letters change.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The address's scheme in lower case ("https", "data"); empty for a relative reference.
std::string webViewScheme(const std::string& address) {
  // A scheme must start with a letter and hold only letters, digits, '+', '-' and '.' before the
  // colon. "Data:image/png" gives "data", while "img/a:b.png" stops at '/' and counts as relative;
  // an address with no colon also gives empty.
  if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
  for (size_t i = 1; i < address.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (c == ':') return webViewLowerCase(address.substr(0, i));
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

// "data:image/png;base64,...": the decoded picture, PNG or JPEG only.
ImagePtr webViewDataImage(const std::string& address) {
  const size_t comma = address.find(',');
  // The header is what lies between "data:" (the 5 bytes skipped, since the caller only sends
  // addresses with that scheme) and the first comma, lower-cased. "data:IMAGE/PNG;base64,..."
  // gives "image/png;base64", which ends in ";base64" and has the type "image/png".
  const std::string header = webViewLowerCase(address.substr(5, comma == std::string::npos ? 0 : comma - 5));
  const bool base64 = header.size() >= 7 && header.compare(header.size() - 7, 7, ";base64") == 0;
  const std::string type = header.substr(0, header.find(';'));
  if (comma == std::string::npos || !base64 || (type != "image/png" && type != "image/jpeg" && type != "image/jpg")) {
    ALGOTEST_LOG_ERROR("Image data \"%.40s\" not shown: only base64 PNG and JPEG pictures are", address.c_str());
    return nullptr;
  }
  gsize size = 0;
  guchar* bytes = g_base64_decode(address.c_str() + comma + 1, &size);
  // Besides the declared type, the decoded bytes must themselves be PNG or JPEG; only then are
  // they decoded, within kWebViewMaxPictureBytes.
  const platform::EncodedFormat format = platform::encodedFormat(bytes, size);
  std::shared_ptr<platform::PlatformImage> picture;
  if (format == platform::EncodedFormat::Png || format == platform::EncodedFormat::Jpeg)
    picture = platform::PlatformImage::fromEncodedData(bytes, size, {0, 0, kWebViewMaxPictureBytes});
  // The base64 buffer is freed on both paths, before the result is checked.
  g_free(bytes);
  if (!picture) {
    ALGOTEST_LOG_ERROR("Image data of %zu bytes not shown: not a PNG or JPEG picture that decodes", size_t(size));
    return nullptr;
  }
  return Image::imageWithPicture(std::move(picture), 1);
}

// A relative name or an absolute path, taken only when it lies inside the bundle folder.
ImagePtr webViewBundleImage(const std::string& address, const std::string& bundleFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Both paths are resolved ("..", and symlinks for parts that exist) before their components are
  // compared. With the folder /app/res, "icons/a.png" gives /app/res/icons/a.png and is kept;
  // "../x.png" gives /app/x.png and is refused, because its components part from the folder's.
  const fs::path folder = fs::weakly_canonical(bundleFolder, error);
  const fs::path named(address);
  const fs::path path = fs::weakly_canonical(named.is_absolute() ? named : folder / named, error);
  const auto [folderEnd, pathPart] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // folderEnd at the folder's end means the folder is a prefix of the path; pathPart at the path's
  // end means the path is the folder itself, which names no file.
  if (error || bundleFolder.empty() || folderEnd != folder.end() || pathPart == path.end()) {
    ALGOTEST_LOG_ERROR("Image \"%s\" not shown: it is not a file of the bundle", address.c_str());
    return nullptr;
  }
  return Image::imageWithContentsOfFile(path.string(), 1);
}

}  // namespace

ImagePtr webViewImage(const std::string& address, const std::string& bundleFolder) {
  const std::string scheme = webViewScheme(address);
  if (scheme == "data") return webViewDataImage(address);
  // "//host/picture.png" names a host as much as an address with a scheme does.
  if (!scheme.empty() || address.rfind("//", 0) == 0 || address.empty()) {
    ALGOTEST_LOG_ERROR("Image \"%s\" not loaded: the web view loads nothing from the network", address.c_str());
    return nullptr;
  }
  return webViewBundleImage(address, bundleFolder);
}

bool webViewOpensInBrowser(const std::string& address) {
  // The scheme check alone would accept "https:x"; requiring "://" at offset 5 demands an
  // authority, which then starts at offset 8.
  if (webViewScheme(address) != "https" || address.compare(5, 3, "://") != 0) return false;
  const size_t hostEnd = address.find_first_of("/?#", 8);
  const std::string authority = address.substr(8, hostEnd == std::string::npos ? std::string::npos : hostEnd - 8);
  const size_t at = authority.rfind('@');
  const std::string host = authority.substr(at == std::string::npos ? 0 : at + 1);
  // A space, a control character or DEL anywhere in the address refuses it.
  return !host.empty() && host[0] != ':' &&
         std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace ui
