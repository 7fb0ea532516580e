// Reading the quantisation tables a JPEG file was written with, which tell its encoding quality.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using JpegQuantisationTable = std::array<uint16_t, 64>;

// The file's quantisation tables in the order the file defines them; nullopt when it is not a JPEG
// libjpeg can read.
std::optional<std::vector<JpegQuantisationTable>> readJpegQuantisationTables(const std::string& path);

// True when every step of every table is 1: the encoder's quality 100.
bool allQuantisationStepsAreOne(const std::vector<JpegQuantisationTable>& tables);

}  // namespace testsupport
