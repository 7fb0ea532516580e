// The camera-raw decoder as an object: one per file, identification, previews and full conversion.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Every caller makes its own decoder, so identifying one file never disturbs the conversion of
// another. Conversions report progress through setRawOpeningProgress. The input is the raw file's
// bytes, read once by the caller through the outside-file reader and kept alive while the decoder
// works; the output is a stream the caller keeps.
class DCRaw {
 public:
  virtual ~DCRaw() = default;
  // Per-file reset: 8-bit TIFF output without automatic brightening unless main's options say
  // otherwise.
  virtual void open(std::span<const uint8_t> in, FILE* out) = 0;
  virtual void identify() = 0;
  // The command line over the given input and output (-T, -o, -p, -q, -b, -W); 0 when the
  // converted TIFF was written. The output stream is never closed. Data the decoder finds
  // damaged or cut short fails the conversion (failure() says why) instead of giving a picture.
  virtual int main(int argc, const char** argv, std::span<const uint8_t> in, FILE* out) = 0;
  // Why the last conversion failed; empty after a success.
  virtual const std::string& failure() const = 0;
  // Number of raw images found by identify (0: not a raw file).
  virtual unsigned get_is_raw() const = 0;
  virtual unsigned get_width() const = 0;
  virtual unsigned get_height() const = 0;
  virtual unsigned get_thumb_width() const = 0;
  virtual unsigned get_thumb_height() const = 0;
  // The camera's rotation: 3 half turn, 5 and 6 quarter turns; bit 4 exchanges the axes.
  virtual unsigned get_flip() const = 0;
  virtual bool is_jpeg_thumb() const = 0;
  virtual unsigned get_thumb_length() const = 0;
  // The embedded preview, its first two bytes set to the JPEG start marker when it has two.
  virtual std::vector<uint8_t> read_thumb() = 0;
};

std::unique_ptr<DCRaw> createDCRaw();

// Defined by the raw provider: the conversion's progress as a fraction.
void setRawOpeningProgress(float fraction);
