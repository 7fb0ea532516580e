// The raw decoder taken step by step (load, colour scaling, interpolation, conversion, writing),
// for the older conversion path whose interpolation is shared by worker threads.
#pragma once

#include <libraw/libraw.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class RawStepwiseDecoder : public LibRaw {
 public:
  // Runs the interpolation's rows: the decoder hands its row loop to this, which calls
  // interpolateRows for every part of the rows 1 to height - 2.
  using RowSplitter = std::function<void()>;

  // Identifies the bytes (kept by the caller); false when they are not a raw file.
  bool identify(std::span<const uint8_t> bytes);
  bool isRaw() const { return m_identified && imgdata.idata.raw_count > 0; }
  // Loads the raw data into the working picture; false (failure() says why) on damaged data.
  bool loadRawData();
  void scaleColors() { scale_colors(); }
  void preInterpolate() { pre_interpolate(); }
  // The bilinear interpolation, its rows run by the splitter.
  void interpolate(const RowSplitter& splitter);
  // Interpolates rows first up to (not including) last, clamped to 1 .. height - 2.
  void interpolateRows(int first, int last);
  void medianFilter() { median_filter(); }
  void convertToRgb();
  // Writes the converted picture as an 8-bit TIFF file; false after an error.
  bool writeTiff(const std::string& path);
  int workingHeight() const { return imgdata.sizes.iheight; }
  const std::string& failure() const { return m_failure; }

 protected:
  void lin_interpolate_loop(int* code, int size) override;

 private:
  static void onDataError(void* data, const char* file, int offset);

  bool m_identified = false;
  std::string m_failure;
  const RowSplitter* m_splitter = nullptr;
  int* m_code = nullptr;
  int m_codeSize = 0;
};
