// How the photo is encoded and sized for each sharing option.
#pragma once

#include <string>

#include "algotest/mathutils/vect.h"

// The options of postToSocialNetwork: where the prepared photo goes.
enum class ShareOption {
  Mail = 1,
  Facebook = 2,
  Twitter = 3,
  Flickr = 4,
  Instagram = 5,
  Clipboard = 6,
  OtherApps = 7,
  Tumblr = 8,
  Nothing = 9,
};

// The encoder a share uses, and what the destination learns of the bytes.
enum class ShareEncoder { JPG, PNG, TIFF };

class ImageProvider;

// The encoder a provider of the last export is: PNG, TIFF, else JPG (also for none).
ShareEncoder shareEncoderOf(const ImageProvider* provider);
// The class name a log line gives for the encoder ("JPGImageProvider", …).
const char* shareEncoderClassName(ShareEncoder encoder);
// The MIME type of the encoder's bytes ("image/jpeg", …).
const char* shareEncoderMimeType(ShareEncoder encoder);

// What the preparation of one share renders.
struct SharePreparation {
  ShareEncoder encoder = ShareEncoder::JPG;
  // In pixels; (-1, -1) is the editor's whole picture.
  vect2<int> size{-1, -1};
  // The JPEG quality; meaningless for the other encoders.
  int quality = 100;
  // The log line when the chosen format is not one the destination takes; empty otherwise.
  std::string fallbackLog;

  // The long side of a photo handed to a destination that re-encodes or uploads it.
  static constexpr int KLongSideLimit = 2000;

  // For the option (1 to 9), the format chosen on the save-and-share screen ("JPG", "PNG", "TIFF";
  // anything else chooses none), its JPEG quality, the export size and the editor's image size.
  // The clipboard and other programs get the export size, the rest at most KLongSideLimit on the
  // long side. Another option is a broken invariant of the screens, which send constants: logged,
  // then the process aborts.
  static SharePreparation forOption(int option, const std::string& format, int quality, vect2<int> exportSize,
                                    vect2<int> imageSize);
};
