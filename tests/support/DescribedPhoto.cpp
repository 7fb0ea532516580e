// The camera sample's bytes with three more header segments put in after its EXIF block.
#include "tests/support/DescribedPhoto.h"

#include <lcms2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes describedPhotoSegment(uint8_t marker, std::string_view signature, const Bytes& body) {
  const size_t length = 2 + signature.size() + body.size();
  Bytes segment(2 + length);
  segment[0] = 0xFF;
  segment[1] = marker;
  segment[2] = uint8_t(length >> 8);
  segment[3] = uint8_t(length & 0xFF);
  std::copy(signature.begin(), signature.end(), segment.begin() + 4);
  std::copy(body.begin(), body.end(), segment.begin() + 4 + static_cast<std::ptrdiff_t>(signature.size()));
  return segment;
}

Bytes describedPhotoProfile() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", KDescribedPhotoProfileDescription);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes icc(size);
  cmsSaveProfileToMem(profile, icc.data(), &size);
  cmsCloseProfile(profile);
  Bytes body(2 + icc.size(), 1);  // the first part of one
  std::copy(icc.begin(), icc.end(), body.begin() + 2);
  return describedPhotoSegment(0xE2, std::string_view("ICC_PROFILE\0", 12), body);
}

Bytes describedPhotoXmp() {
  const std::string packet = std::string(R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">)") + KDescribedPhotoXmpTitle + R"(</rdf:li></rdf:Alt></dc:title>
</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>)";
  return describedPhotoSegment(0xE1, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29), Bytes(packet.begin(), packet.end()));
}

Bytes describedPhotoIptc() {
  const std::string caption = KDescribedPhotoIptcCaption;
  // Record 2: its version (4), then the caption (dataset 120).
  std::string records = std::string("\x1C\x02\x00\x00\x02\x00\x04\x1C\x02\x78\x00", 11) + char(caption.size()) + caption;
  if (records.size() % 2 != 0) records += '\0';
  // One image resource: IPTC (0x0404), an empty name, the records' size.
  const std::string body = std::string("8BIM\x04\x04\x00\x00\x00\x00", 10) + char(records.size() >> 8) +
                           char(records.size() & 0xFF) + records;
  return describedPhotoSegment(0xED, std::string_view("Photoshop 3.0\0", 14), Bytes(body.begin(), body.end()));
}

}  // namespace

bool writeDescribedPhoto(const std::string& path) {
  std::ifstream sample(KDescribedPhotoSample, std::ios::binary);
  const Bytes jpeg{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
  if (jpeg.size() < 4) return false;
  // The sample's own XMP and Photoshop resources (without IPTC) give way to ours, which follow its
  // EXIF block; its other segments stay.
  Bytes described(jpeg.begin(), jpeg.begin() + 2);
  size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    const size_t size = 2 + ((size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
    if (at + size > jpeg.size()) return false;
    const std::string_view body(reinterpret_cast<const char*>(jpeg.data()) + at + 4, size - 4);
    const bool replaced = jpeg[at + 1] == 0xED || (jpeg[at + 1] == 0xE1 && body.starts_with("http://ns.adobe.com/"));
    if (!replaced) described.insert(described.end(), jpeg.begin() + at, jpeg.begin() + at + size);
    if (jpeg[at + 1] == 0xE1 && body.starts_with("Exif")) {
      for (const Bytes& segment : {describedPhotoProfile(), describedPhotoXmp(), describedPhotoIptc()})
        described.insert(described.end(), segment.begin(), segment.end());
    }
    at += size;
  }
  described.insert(described.end(), jpeg.begin() + at, jpeg.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(described.data()), static_cast<std::streamsize>(described.size()));
  return static_cast<bool>(out);
}

}  // namespace testsupport
