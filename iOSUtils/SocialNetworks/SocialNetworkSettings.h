// The sharing back-ends' endpoints and keys: user settings, because none are issued to the program.
#pragma once

#include <string>

#include "platform/UserDefaults.h"

// The keys of the settings; the hosts default to the services' public hosts, the keys and pass
// phrases to empty. A back-end that finds its key empty sends nothing.
inline constexpr char KTumblrAPIHostKey[] = "TumblrAPIHost";
// The host of the sign-in pages and the OAuth endpoints.
inline constexpr char KTumblrWebHostKey[] = "TumblrWebHost";
inline constexpr char KTumblrConsumerKeyKey[] = "TumblrConsumerKey";
inline constexpr char KTumblrConsumerSecretKey[] = "TumblrConsumerSecret";
inline constexpr char KTwitPicHostKey[] = "TwitPicHost";
inline constexpr char KTwitPicUserNamePassPhraseKey[] = "TwitPicUserNamePassPhrase";
inline constexpr char KTwitPicPasswordPassPhraseKey[] = "TwitPicPasswordPassPhrase";

inline constexpr char KTumblrDefaultAPIHost[] = "api.tumblr.com";
inline constexpr char KTumblrDefaultWebHost[] = "www.tumblr.com";
inline constexpr char KTwitPicDefaultHost[] = "api.twitpic.com";

struct TumblrSettings {
  // The host, with ":port" when the setting names one.
  std::string apiHost;
  std::string consumerKey;
  std::string consumerSecret;
  std::string webHost;

  static TumblrSettings read(const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults());
};

struct TwitPicSettings {
  std::string host;
  std::string userNamePassPhrase;
  std::string passwordPassPhrase;

  static TwitPicSettings read(const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults());
};
