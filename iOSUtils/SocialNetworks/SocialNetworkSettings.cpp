// Reading the sharing back-ends' settings.
#include "iOSUtils/SocialNetworks/SocialNetworkSettings.h"

namespace {

// An empty stored string counts as unset and gives the fallback; only the hosts are read this way,
// so an empty key or pass phrase stays empty.
std::string socialSettingOr(const platform::UserDefaults& defaults, const char* key, const char* fallback) {
  std::string value = defaults.stringForKey(key);
  return value.empty() ? fallback : value;
}

}  // namespace

TumblrSettings TumblrSettings::read(const platform::UserDefaults& defaults) {
  // The braces follow the field order of TumblrSettings: apiHost, consumerKey, consumerSecret,
  // webHost.
  return {socialSettingOr(defaults, KTumblrAPIHostKey, KTumblrDefaultAPIHost), defaults.stringForKey(KTumblrConsumerKeyKey),
          defaults.stringForKey(KTumblrConsumerSecretKey), socialSettingOr(defaults, KTumblrWebHostKey, KTumblrDefaultWebHost)};
}

TwitPicSettings TwitPicSettings::read(const platform::UserDefaults& defaults) {
  // The braces follow the field order of TwitPicSettings: host, then the two pass phrases.
  return {socialSettingOr(defaults, KTwitPicHostKey, KTwitPicDefaultHost),
          defaults.stringForKey(KTwitPicUserNamePassPhraseKey), defaults.stringForKey(KTwitPicPasswordPassPhraseKey)};
}
