// The quantisation tables of a JPEG file, read with libjpeg's header reader.
#include "tests/support/JpegQuantisation.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

namespace testsupport {
namespace {

// The manager is the first member, so the err pointer libjpeg passes back can be cast to the whole
// struct.
struct JpegQuantisationErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// Replaces libjpeg's error_exit, which ends the process, with a jump back to the setjmp in
// readJpegQuantisationTables.
[[noreturn]] void leaveJpegQuantisationRead(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegQuantisationErrors*>(info->err)->escape, 1);
}

}  // namespace

std::optional<std::vector<JpegQuantisationTable>> readJpegQuantisationTables(const std::string& path) {
  // fclose runs on every return, the error path included.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  jpeg_decompress_struct decompress{};
  JpegQuantisationErrors errors{};
  decompress.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveJpegQuantisationRead;
  // Nothing with a destructor lives between here and the jump.
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&decompress);
    return std::nullopt;
  }
  jpeg_create_decompress(&decompress);
  jpeg_stdio_src(&decompress, file.get());
  // TRUE makes a stream of tables with no image an error.
  jpeg_read_header(&decompress, TRUE);
  std::vector<JpegQuantisationTable> tables;
  // Empty slots are skipped, so the result follows slot order.
  for (const JQUANT_TBL* table : decompress.quant_tbl_ptrs) {
    if (table == nullptr) continue;
    JpegQuantisationTable steps{};
    std::copy(std::begin(table->quantval), std::end(table->quantval), steps.begin());
    tables.push_back(steps);
  }
  jpeg_destroy_decompress(&decompress);
  return tables;
}

// An empty list gives false, so a file with no tables never counts as quality 100.
bool allQuantisationStepsAreOne(const std::vector<JpegQuantisationTable>& tables) {
  return !tables.empty() && std::all_of(tables.begin(), tables.end(), [](const JpegQuantisationTable& table) {
    return std::all_of(table.begin(), table.end(), [](uint16_t step) { return step == 1; });
  });
}

}  // namespace testsupport
