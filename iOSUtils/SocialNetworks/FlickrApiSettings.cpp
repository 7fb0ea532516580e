// Reading the photo service's settings.
#include "iOSUtils/SocialNetworks/FlickrApiSettings.h"

#include <charconv>

#include "algotest/algotest/algotest_log.h"

namespace {

// A setting that is missing and one set to empty text both give the fallback, so a host can never
// be left empty.
std::string flickrSettingOr(const platform::UserDefaults& defaults, const char* key, const char* fallback) {
  std::string value = defaults.stringForKey(key);
  return value.empty() ? fallback : value;
}

// The setting may be a number or a text of digits.
uint16_t flickrReturnPort(const platform::UserDefaults& defaults) {
  const platform::PropertyList setting = defaults.objectForKey(KFlickrReturnPortKey);
  // Only a missing setting takes the default silently; any value that is present but unusable
  // reaches the log below.
  if (setting.isNone()) return KFlickrDefaultReturnPort;
  int64_t port = 0;
  if (setting.isNumber()) {
    port = setting.integerValue();
  } else {
    const std::string& text = setting.stringValue();
    // from_chars must use up the whole text, so "47213 " or "+80" fail and become 0, which the
    // range check then refuses.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size()) port = 0;
  }
  // The range is checked on the 64-bit value before narrowing, so 70000 is refused rather than
  // wrapped.
  if (port >= 1 && port <= 65535) return static_cast<uint16_t>(port);
  ALGOTEST_LOG_ERROR("%s is no port number: %u used", KFlickrReturnPortKey,
                     static_cast<unsigned>(KFlickrDefaultReturnPort));
  return KFlickrDefaultReturnPort;
}

}  // namespace

FlickrApiSettings FlickrApiSettings::read(const platform::UserDefaults& defaults) {
  // The values follow the struct's field order. The key and the secret have no fallback and stay
  // empty when unset.
  return {flickrSettingOr(defaults, KFlickrLoginHostKey, KFlickrDefaultLoginHost),
          flickrSettingOr(defaults, KFlickrAPIHostKey, KFlickrDefaultAPIHost),
          flickrSettingOr(defaults, KFlickrUploadHostKey, KFlickrDefaultUploadHost),
          flickrReturnPort(defaults),
          defaults.stringForKey(KFlickrAPIKeyKey),
          defaults.stringForKey(KFlickrSharedSecretKey)};
}
