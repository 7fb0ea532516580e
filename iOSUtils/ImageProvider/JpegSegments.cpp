// Walking a JPEG's header segments up to the scan.
#include "iOSUtils/ImageProvider/JpegSegments.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "algotest/algotest/algotest_log.h"

namespace jpeg_segments {
namespace {

constexpr uint8_t KJpegSegmentsApp0 = 0xE0;
constexpr uint8_t KJpegSegmentsApp1 = 0xE1;
constexpr uint8_t KJpegSegmentsApp2 = 0xE2;
constexpr uint8_t KJpegSegmentsApp13 = 0xED;
constexpr uint8_t KJpegSegmentsStartOfScan = 0xDA;

constexpr char KJpegSegmentsIccSignature[] = "ICC_PROFILE";  // with its NUL, 12 bytes
// A segment's length field counts itself (2 bytes); the signature, a part's number and the count
// of parts come before a part's bytes.
constexpr size_t KJpegSegmentsIccHeader = sizeof KJpegSegmentsIccSignature + 2;
// The body bytes one part can carry while its length field stays within 0xFFFF: 65535 - 2 - 14 =
// 65519.
constexpr size_t KJpegSegmentsIccPartBytes = 0xFFFF - 2 - KJpegSegmentsIccHeader;
constexpr size_t KJpegSegmentsMaxIccParts = 255;

// Checks the start-of-image marker FF D8 and that a marker byte FF follows it.
bool startsAsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Calls visit(marker, offset, size) for each whole segment after the start-of-image marker until
// the scan; stops at a segment whose length runs past the bytes.
void walkJpegHeader(const uint8_t* jpeg, size_t bytes, const std::function<bool(uint8_t, size_t, size_t)>& visit) {
  // Offset 2 skips the start-of-image marker. The loop also ends at the first byte that is not FF,
  // since no segment can be read from there.
  size_t at = 2;
  while (at + 4 <= bytes && jpeg[at] == 0xFF && jpeg[at + 1] != KJpegSegmentsStartOfScan) {
    // size is the whole segment: the two marker bytes plus a length that counts itself, so FF E1
    // 00 10 gives 2 + 16 = 18 bytes; a length below 2 (size < 4) cannot be a segment.
    const size_t size = 2 + ((size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
    if (size < 4 || at + size > bytes) return;
    if (!visit(jpeg[at + 1], at, size)) return;
    at += size;
  }
}

bool bodyStartsWith(const uint8_t* jpeg, size_t at, size_t size, std::string_view signature) {
  // size - 4 is the body after marker and length; it cannot wrap, because the walk only passes
  // sizes of at least 4.
  return size - 4 >= signature.size() && std::memcmp(jpeg + at + 4, signature.data(), signature.size()) == 0;
}

bool isIccProfilePart(const uint8_t* jpeg, uint8_t marker, size_t at, size_t size) {
  // The signature is matched with its NUL (12 bytes), and the size must also hold the part number
  // and count bytes after it, so callers can read those two bytes unchecked.
  return marker == KJpegSegmentsApp2 && size >= 4 + KJpegSegmentsIccHeader &&
         bodyStartsWith(jpeg, at, size, std::string_view(KJpegSegmentsIccSignature, sizeof KJpegSegmentsIccSignature));
}

bool describes(const uint8_t* jpeg, uint8_t marker, size_t at, size_t size) {
  using namespace std::string_view_literals;
  switch (marker) {
    case KJpegSegmentsApp1:
      // These literals keep their trailing NUL, so only an identifier that ends there matches, not
      // a longer one sharing its start.
      return bodyStartsWith(jpeg, at, size, "http://ns.adobe.com/xap/1.0/\0"sv) ||
             bodyStartsWith(jpeg, at, size, "http://ns.adobe.com/xmp/extension/\0"sv);
    case KJpegSegmentsApp2: return isIccProfilePart(jpeg, marker, at, size);
    case KJpegSegmentsApp13: return bodyStartsWith(jpeg, at, size, "Photoshop 3.0\0"sv);
    default: return false;
  }
}

}  // namespace

std::vector<uint8_t> describingSegments(const std::vector<uint8_t>& jpeg) {
  std::vector<uint8_t> kept;
  if (!startsAsJpeg(jpeg)) return kept;
  walkJpegHeader(jpeg.data(), jpeg.size(), [&](uint8_t marker, size_t at, size_t size) {
    // Whole segments are copied, marker and length included, so the result can be inserted into
    // another JPEG as it is.
    if (describes(jpeg.data(), marker, at, size)) kept.insert(kept.end(), jpeg.begin() + at, jpeg.begin() + at + size);
    return true;
  });
  return kept;
}

std::vector<uint8_t> iccProfileSegments(const std::vector<uint8_t>& profile) {
  // Rounds up: a 100000-byte profile gives (100000 + 65518) / 65519 = 2 parts, the first of 65519
  // bytes with length 2 + 14 + 65519 = 0xFFFF, the second of 34481 bytes with length 34497. An
  // empty profile gives 0 parts and so no segments.
  const size_t parts = (profile.size() + KJpegSegmentsIccPartBytes - 1) / KJpegSegmentsIccPartBytes;
  std::vector<uint8_t> segments;
  if (parts == 0 || parts > KJpegSegmentsMaxIccParts) return segments;
  for (size_t part = 0; part < parts; ++part) {
    const size_t start = part * KJpegSegmentsIccPartBytes;
    const size_t bytes = std::min(KJpegSegmentsIccPartBytes, profile.size() - start);
    const size_t length = 2 + KJpegSegmentsIccHeader + bytes;
    segments.insert(segments.end(), {0xFF, KJpegSegmentsApp2, uint8_t(length >> 8), uint8_t(length & 0xFF)});
    segments.insert(segments.end(), KJpegSegmentsIccSignature, KJpegSegmentsIccSignature + sizeof KJpegSegmentsIccSignature);
    // Part numbers start at 1; the count is one byte, which is why at most 255 parts fit.
    segments.insert(segments.end(), {uint8_t(part + 1), uint8_t(parts)});
    segments.insert(segments.end(), profile.begin() + start, profile.begin() + start + bytes);
  }
  return segments;
}

std::vector<uint8_t> iccProfileOfSegments(const uint8_t* jpeg, size_t bytes) {
  // Each part says its number and how many parts there are; a part in the wrong place is joined by
  // its number, but a set that cannot make a whole profile gives none: a cut profile would colour
  // the picture wrongly where no profile leaves it as it is.
  std::vector<std::optional<std::vector<uint8_t>>> parts;
  std::string refusal;
  walkJpegHeader(jpeg, bytes, [&](uint8_t marker, size_t at, size_t size) {
    if (!isIccProfilePart(jpeg, marker, at, size)) return true;
    const size_t body = at + 4;
    // The number and count are the two bytes after the NUL-ended signature; isIccProfilePart
    // already made sure the segment holds them.
    const unsigned sequence = jpeg[body + sizeof KJpegSegmentsIccSignature];
    const unsigned count = jpeg[body + sizeof KJpegSegmentsIccSignature + 1];
    char reason[96];
    // A count of 0 ends up here too, since every number is then above it.
    if (sequence == 0 || sequence > count) {
      std::snprintf(reason, sizeof reason, "a part is numbered %u of %u", sequence, count);
    } else if (!parts.empty() && parts.size() != count) {
      std::snprintf(reason, sizeof reason, "part %u says %u parts where an earlier one said %zu", sequence, count,
                    parts.size());
    } else if (!parts.empty() && parts[sequence - 1]) {
      std::snprintf(reason, sizeof reason, "part %u of %u comes twice", sequence, count);
    } else {
      // Resizing to the same count keeps earlier parts; a part's bytes run from after the 14-byte
      // header to the segment's end. Part 2 of 3 arriving first makes three slots and fills the
      // second.
      parts.resize(count);
      parts[sequence - 1].emplace(jpeg + body + KJpegSegmentsIccHeader, jpeg + at + size);
      return true;
    }
    refusal = reason;
    // Returning false ends the walk at the first bad part.
    return false;
  });
  // With no ICC segment at all, parts stays empty, nothing is missing, and the joined profile
  // below is empty, with no log line.
  const auto missing = std::find(parts.begin(), parts.end(), std::nullopt);
  if (refusal.empty() && missing != parts.end())
    refusal = "part " + std::to_string(missing - parts.begin() + 1) + " of " + std::to_string(parts.size()) + " is missing";
  if (!refusal.empty()) {
    ALGOTEST_LOG_ERROR("The JPEG's ICC profile is left out: %s", refusal.c_str());
    return {};
  }
  std::vector<uint8_t> profile;
  for (const auto& part : parts) profile.insert(profile.end(), part->begin(), part->end());
  return profile;
}

std::vector<uint8_t> insertSegments(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& segments) {
  if (segments.empty() || !startsAsJpeg(jpeg)) return jpeg;
  size_t after = 2;
  walkJpegHeader(jpeg.data(), jpeg.size(), [&](uint8_t marker, size_t at, size_t size) {
    // The walk stops at the first segment that is neither APP0 nor APP1, so after ends the last
    // leading one: APP0 at 2 of 18 bytes, APP1 at 20 of 100, then DQT gives 120. With no leading
    // APP0 or APP1 the segments go right after the start-of-image marker.
    if (marker != KJpegSegmentsApp0 && marker != KJpegSegmentsApp1) return false;
    after = at + size;
    return true;
  });
  std::vector<uint8_t> joined(jpeg.begin(), jpeg.begin() + after);
  joined.insert(joined.end(), segments.begin(), segments.end());
  joined.insert(joined.end(), jpeg.begin() + after, jpeg.end());
  return joined;
}

}  // namespace jpeg_segments
