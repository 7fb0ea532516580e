// The camera-raw decoder as an object: one per file, identification, previews and full conversion.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// Every caller makes its own decoder, so identifying one file never disturbs the conversion of
// another. Conversions report progress through setRawOpeningProgress.
class DCRaw {
 public:
  virtual ~DCRaw() = default;
  // Per-file reset: 8-bit TIFF output without automatic brightening unless main's options say
  // otherwise; the streams stay the caller's.
  virtual void open(FILE* in, FILE* out) = 0;
  virtual void identify() = 0;
  // The command line over given streams (-T, -o, -p, -q, -b, -W); 0 when the converted TIFF was
  // written. Given streams are never closed.
  virtual int main(int argc, const char** argv, FILE* in, FILE* out) = 0;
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
