// Test access to the uploader: a fixed timestamp and nonce in place of the clock and the generator.
#pragma once

#include "iOSUtils/SocialNetworks/TumblrUploadr.h"

class TumblrUploadrTestApi {
 public:
  static void setTimestampAndNonce(TumblrUploadr& uploader, std::string timestamp, std::string nonce) {
    uploader.m_timestampAndNonce = [timestamp, nonce] {
      return TumblrUploadr::ParameterList{{"oauth_timestamp", timestamp}, {"oauth_nonce", nonce}};
    };
  }
};
