// How the photo is encoded and sized for each sharing option.
#include "Retouch/Sources/EditingScreen/SharePreparation.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"

namespace {

// The encoders each option takes, in the order JPG, PNG, TIFF; the first is the fallback.
std::vector<ShareEncoder> allowedShareEncoders(int option) {
  // The option arrives as an int and is cast, so a number outside 1 to 9 matches no case.
  switch (static_cast<ShareOption>(option)) {
    case ShareOption::Facebook:
    case ShareOption::Instagram:
      return {ShareEncoder::JPG, ShareEncoder::PNG};
    case ShareOption::Clipboard:
    case ShareOption::OtherApps:
      return {ShareEncoder::JPG, ShareEncoder::PNG, ShareEncoder::TIFF};
    case ShareOption::Mail:
    case ShareOption::Twitter:
    case ShareOption::Flickr:
    case ShareOption::Tumblr:
    case ShareOption::Nothing:
      return {ShareEncoder::JPG};
  }
  // Reached only for such an out-of-range number; forOption treats the empty list as fatal.
  return {};
}

// Matching is exact and case-sensitive: "jpg" or "JPEG" choose no encoder, and then the option's
// fallback applies.
std::optional<ShareEncoder> chosenShareEncoder(const std::string& format) {
  if (format == "JPG") return ShareEncoder::JPG;
  if (format == "PNG") return ShareEncoder::PNG;
  if (format == "TIFF") return ShareEncoder::TIFF;
  return std::nullopt;
}

}  // namespace

// A null provider fails both casts and gives JPG.
ShareEncoder shareEncoderOf(const ImageProvider* provider) {
  if (dynamic_cast<const PNGImageProvider*>(provider)) return ShareEncoder::PNG;
  if (dynamic_cast<const TIFFImageProvider*>(provider)) return ShareEncoder::TIFF;
  return ShareEncoder::JPG;
}

// JPG breaks out to the shared return after the switch, which also covers any value outside the
// enum.
const char* shareEncoderClassName(ShareEncoder encoder) {
  switch (encoder) {
    case ShareEncoder::PNG:
      return "PNGImageProvider";
    case ShareEncoder::TIFF:
      return "TIFFImageProvider";
    case ShareEncoder::JPG:
      break;
  }
  return "JPGImageProvider";
}

const char* shareEncoderMimeType(ShareEncoder encoder) {
  switch (encoder) {
    case ShareEncoder::PNG:
      return "image/png";
    case ShareEncoder::TIFF:
      return "image/tiff";
    case ShareEncoder::JPG:
      break;
  }
  return "image/jpeg";
}

// For example, Twitter with "PNG" gives JPG, because Twitter takes only JPG, with the fallback log
// naming JPGImageProvider; Instagram with "PNG" keeps PNG and no log.
SharePreparation SharePreparation::forOption(int option, const std::string& format, int quality,
                                             vect2<int> exportSize, vect2<int> imageSize) {
  const std::vector<ShareEncoder> allowed = allowedShareEncoders(option);
  if (allowed.empty()) {
    ALGOTEST_LOG_ERROR("Unappropriate export image type in prepareSmallImageWithOption: %d", option);
    // Aborts rather than returning, so callers never see a preparation without an encoder.
    std::abort();
  }
  SharePreparation preparation;
  // Stored for every encoder, although only JPEG reads it.
  preparation.quality = quality;
  const std::optional<ShareEncoder> chosen = chosenShareEncoder(format);
  bool picked = false;
  // An empty optional never equals an encoder, so a format of none leaves picked false.
  for (ShareEncoder encoder : allowed)
    if (chosen == encoder) picked = true;
  // allowed.front() is the fallback, which is JPG for every option.
  preparation.encoder = picked ? *chosen : allowed.front();
  if (!picked)
    preparation.fallbackLog =
        std::string("No appropriate image provider found. Using default: ") + shareEncoderClassName(allowed.front());
  const auto shareOption = static_cast<ShareOption>(option);
  // Only the clipboard and other programs keep the size chosen on the export screen; every other
  // option is bounded by the long-side limit.
  preparation.size = shareOption == ShareOption::Clipboard || shareOption == ShareOption::OtherApps
                         ? exportSize
                         : ImageProvider::sizeWithMaxSide(imageSize, KLongSideLimit);
  return preparation;
}
