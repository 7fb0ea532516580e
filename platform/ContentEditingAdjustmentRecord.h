// The adjustment record a host keeps beside an edited photo: an XML property list of the edit's format and data.
#pragma once

#include <optional>
#include <string>

#include "platform/AdjustmentData.h"
#include "platform/PropertyList.h"

namespace platform {

// A dictionary with "formatIdentifier" and "formatVersion" (strings) and "data" (a data blob).
PropertyList adjustmentRecord(const AdjustmentData& adjustment);
// The adjustment data of a record; nothing, logged, when an entry is missing or of another kind.
std::optional<AdjustmentData> adjustmentDataFromRecord(const PropertyList& record);

// The record as a file, replaced atomically; false (logged) when it cannot be written.
bool writeAdjustmentRecordFile(const std::string& path, const AdjustmentData& adjustment);
// The adjustment data of a record file; nothing when the file is missing, not a property list or
// not a record.
std::optional<AdjustmentData> readAdjustmentRecordFile(const std::string& path);

}  // namespace platform
