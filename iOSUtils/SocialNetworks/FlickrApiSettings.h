// The photo service's endpoints, return port and keys: user settings, because none are issued to
// the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/UserDefaults.h"

// The keys of the settings. The hosts (with ":port" when a setting names one) default to the
// service's public hosts and the return port to the one registered with the key; the key and the
// shared secret default to empty, and a flow that finds either empty sends nothing.
inline constexpr char KFlickrLoginHostKey[] = "FlickrLoginHost";
inline constexpr char KFlickrAPIHostKey[] = "FlickrAPIHost";
inline constexpr char KFlickrUploadHostKey[] = "FlickrUploadHost";
inline constexpr char KFlickrReturnPortKey[] = "FlickrReturnPort";
inline constexpr char KFlickrAPIKeyKey[] = "FlickrAPIKey";
inline constexpr char KFlickrSharedSecretKey[] = "FlickrSharedSecret";

inline constexpr char KFlickrDefaultLoginHost[] = "www.flickr.com";
inline constexpr char KFlickrDefaultAPIHost[] = "api.flickr.com";
inline constexpr char KFlickrDefaultUploadHost[] = "up.flickr.com";
// The key's return address is registered with the service, which fixes the port.
inline constexpr uint16_t KFlickrDefaultReturnPort = 47213;

struct FlickrApiSettings {
  std::string loginHost;
  std::string apiHost;
  std::string uploadHost;
  uint16_t returnPort = KFlickrDefaultReturnPort;
  std::string apiKey;
  std::string sharedSecret;

  // A return port outside 1 to 65535 is logged and the default used.
  static FlickrApiSettings read(
      const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults());
};
