// The sharing back-ends' time limits, and the client options that carry them.
#include "iOSUtils/SocialNetworks/SocialRequestLimits.h"

namespace {

constexpr std::size_t KSocialBytesPerMegabyte = 1000 * 1000;

}  // namespace

long SocialRequestLimits::overallSecondsFor(std::size_t bodyBytes) const {
  const std::size_t startedMegabytes = (bodyBytes + KSocialBytesPerMegabyte - 1) / KSocialBytesPerMegabyte;
  return overallSeconds + secondsPerMegabyte * static_cast<long>(startedMegabytes);
}

SocialRequestLimits& SocialRequestLimits::mutableCurrent() {
  static SocialRequestLimits limits;
  return limits;
}

std::size_t socialRequestBodyBytes(const platform::HttpRequest& request) {
  if (request.form.empty()) return request.body.size();
  std::size_t bytes = 0;
  for (const platform::HttpFormPart& part : request.form) bytes += part.data.size();
  return bytes;
}

platform::HttpClientOptions socialRequestOptions(std::size_t bodyBytes, platform::HttpClientOptions base) {
  const SocialRequestLimits& limits = SocialRequestLimits::current();
  // Below one byte a second for the stall time: no byte has moved in that time.
  base.lowSpeedBytesPerSecond = 1;
  base.lowSpeedSeconds = limits.stallSeconds;
  base.totalTimeoutSeconds = limits.overallSecondsFor(bodyBytes);
  return base;
}
