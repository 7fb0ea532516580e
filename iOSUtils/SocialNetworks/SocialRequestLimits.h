// How long a sharing back-end's request may take: the one place that sets every back-end's limits.
#pragma once

#include <cstddef>

#include "platform/HttpClient.h"

// A sharing request fails when no byte has moved either way for stallSeconds, or when it has not
// ended overallSeconds after it started, plus secondsPerMegabyte for each started megabyte
// (1,000,000 bytes) of its body: an upload of a large photo is given the time to travel.
struct SocialRequestLimits {
  long stallSeconds = 30;
  long overallSeconds = 60;
  long secondsPerMegabyte = 10;

  // The overall limit of a request whose body is bodyBytes long.
  long overallSecondsFor(std::size_t bodyBytes) const;

  // The limits every back-end's request takes: the ones above, unless a test lowered them.
  static const SocialRequestLimits& current() { return mutableCurrent(); }

 private:
  friend class SocialRequestLimitsTestApi;
  static SocialRequestLimits& mutableCurrent();
};

// What a request sends after its header: its body, or its form parts' data.
std::size_t socialRequestBodyBytes(const platform::HttpRequest& request);

// The client options for a sharing request of bodyBytes: base (the user's trusted certificates)
// with the current limits.
platform::HttpClientOptions socialRequestOptions(
    std::size_t bodyBytes, platform::HttpClientOptions base = platform::HttpClientOptions::fromUserDefaults());
