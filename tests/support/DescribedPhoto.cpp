// The camera sample's bytes with three more header segments put in after its EXIF block; PNG and TIFF pictures with its colour profile.
#include "tests/support/DescribedPhoto.h"

#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

using Bytes = std::vector<uint8_t>;

// The length field counts its own two bytes, the signature and the body, but not the two marker
// bytes, so the segment is two bytes longer than it. For example, a 14-byte signature and a
// 40-byte body give a length of 56: bytes 2 and 3 are 0x00 and 0x38, and the segment is 58 bytes.
// A length over 65535 does not fit these two bytes.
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
  const Bytes icc = describedPhotoIccProfile();
  // The two bytes before the profile are the chunk's sequence number and the chunk count. Both are
  // 1, so the whole profile travels in a single APP2 segment.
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
  // The signature's terminating zero is part of the 29 bytes, and the packet follows straight
  // after it.
  return describedPhotoSegment(0xE1, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29), Bytes(packet.begin(), packet.end()));
}

Bytes describedPhotoIptc() {
  const std::string caption = KDescribedPhotoIptcCaption;
  // Record 2: its version (4), then the caption (dataset 120).
  std::string records = std::string("\x1C\x02\x00\x00\x02\x00\x04\x1C\x02\x78\x00", 11) + char(caption.size()) + caption;
  // Image resource data is padded to an even length. The padding is added before the size is
  // written below, so the size counts it.
  if (records.size() % 2 != 0) records += '\0';
  // One image resource: IPTC (0x0404), an empty name, the records' size.
  const std::string body = std::string("8BIM\x04\x04\x00\x00\x00\x00", 10) + char(records.size() >> 8) +
                           char(records.size() & 0xFF) + records;
  // The IPTC data reaches the segment only inside this Photoshop image resource block, never on
  // its own.
  return describedPhotoSegment(0xED, std::string_view("Photoshop 3.0\0", 14), Bytes(body.begin(), body.end()));
}

// Row y of a smooth RGB picture: red across, green down.
Bytes profiledPictureRow(int width, int height, int y) {
  Bytes row(size_t(width) * 3);
  for (int x = 0; x < width; ++x) {
    // The divisor is at least 1, so a picture one pixel wide or high divides by 1, not 0. With
    // width 500, x = 0 gives 0 and x = 499 gives 499*255/499 = 255.
    row[size_t(x) * 3] = uint8_t(x * 255 / std::max(1, width - 1));
    row[size_t(x) * 3 + 1] = uint8_t(y * 255 / std::max(1, height - 1));
    row[size_t(x) * 3 + 2] = 128;
  }
  return row;
}

}  // namespace

// Starts from lcms's built-in sRGB profile and replaces its description, so tests can find the
// known text in whatever file carries the bytes.
Bytes describedPhotoIccProfile() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", KDescribedPhotoProfileDescription);
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  cmsUInt32Number size = 0;
  // The first call, with no buffer, only reports the serialized size. The second call fills a
  // buffer of exactly that size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes icc(size);
  cmsSaveProfileToMem(profile, icc.data(), &size);
  cmsCloseProfile(profile);
  return icc;
}

bool writeProfiledPng(const std::string& path, int width, int height, const Bytes& profile) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // Made before libpng may jump back past them.
  std::vector<Bytes> rows;
  for (int y = 0; y < height; ++y) rows.push_back(profiledPictureRow(width, height, y));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // When libpng hits an error it jumps back here and setjmp returns non-zero. The block is then
  // skipped or left, and `written` stays false.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_iCCP(png, info, "described", PNG_COMPRESSION_TYPE_BASE, profile.data(), png_uint_32(profile.size()));
    png_write_info(png, info);
    for (Bytes& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  // The file is closed on every path after it opened. A failed close counts as a failure just as a
  // libpng error does.
  return std::fclose(file) == 0 && written;
}

bool writeProfiledTiff(const std::string& path, int width, int height, const Bytes& profile) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // A strip height equal to the picture height puts the whole image in one strip, written row by
  // row below.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
  TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
  bool written = true;
  for (int y = 0; y < height && written; ++y) {
    Bytes row = profiledPictureRow(width, height, y);
    // TIFFWriteScanline returns 1 on success. The first failing row stops the loop and makes the
    // result false.
    written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
  }
  TIFFClose(tiff);
  return written;
}

bool writeDescribedPhoto(const std::string& path) {
  std::ifstream sample(KDescribedPhotoSample, std::ios::binary);
  const Bytes jpeg{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
  // A sample that is missing or unreadable gives an empty buffer, so this check also covers the
  // case where the file could not be opened.
  if (jpeg.size() < 4) return false;
  // The sample's own XMP and Photoshop resources (without IPTC) give way to ours, which follow its
  // EXIF block; its other segments stay.
  Bytes described(jpeg.begin(), jpeg.begin() + 2);
  // Starts after the two start-of-image bytes, which were already copied.
  size_t at = 2;
  // Walks the header segments one by one until start-of-scan (0xDA) or a byte that does not begin
  // a marker. Everything from there on is copied unchanged after the loop.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    // The stored length leaves out the two marker bytes, so they are added back. Stored bytes 0x00
    // 0x10 give a 16-byte length and an 18-byte step.
    const size_t size = 2 + ((size_t{jpeg[at + 2]} << 8) | jpeg[at + 3]);
    // A segment claiming to run past the end of the file makes the whole rewrite fail rather than
    // copy a cut-off segment.
    if (at + size > jpeg.size()) return false;
    const std::string_view body(reinterpret_cast<const char*>(jpeg.data()) + at + 4, size - 4);
    // Every APP13 segment is dropped, and so is any APP1 whose body starts with the Adobe
    // namespace. EXIF APP1 segments do not match that prefix and are kept.
    const bool replaced = jpeg[at + 1] == 0xED || (jpeg[at + 1] == 0xE1 && body.starts_with("http://ns.adobe.com/"));
    if (!replaced) described.insert(described.end(), jpeg.begin() + at, jpeg.begin() + at + size);
    // The three new segments go straight after the EXIF segment. A sample with no EXIF APP1 gets
    // none of them.
    if (jpeg[at + 1] == 0xE1 && body.starts_with("Exif")) {
      for (const Bytes& segment : {describedPhotoProfile(), describedPhotoXmp(), describedPhotoIptc()})
        described.insert(described.end(), segment.begin(), segment.end());
    }
    at += size;
  }
  described.insert(described.end(), jpeg.begin() + at, jpeg.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(described.data()), static_cast<std::streamsize>(described.size()));
  // The stream's state reports both a file that could not be opened and a failed write.
  return static_cast<bool>(out);
}

}  // namespace testsupport
