// The adjustment record a host keeps beside an edited photo: an XML property list of the edit's format and data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/AdjustmentData.h"
#include "platform/PropertyList.h"

namespace platform {

// A dictionary with "formatIdentifier" and "formatVersion" (strings) and "data" (a data blob).
PropertyList adjustmentRecord(const AdjustmentData& adjustment);
// The adjustment data of a record; nothing, logged, when an entry is missing or of another kind.
std::optional<AdjustmentData> adjustmentDataFromRecord(const PropertyList& record);

// The largest record file read. A record holds two short strings and the edit's data, base64 in
// XML: a few hundred bytes for our edits, and 1 MiB leaves other editors' data ample room while a
// file named by mistake (a photo, a device, a link to one) is refused before it is read.
constexpr size_t KMaxAdjustmentRecordBytes = size_t{1} << 20;

// The adjustment data of a record file; nothing when the file is missing, not a property list or
// not a record. The file is named by a user or a host, so it is read as an outside file: when it
// cannot be read (no regular file, larger than KMaxAdjustmentRecordBytes, missing, not allowed)
// unreadable, when given, says why; it stays empty for a file that was read, record or not.
std::optional<AdjustmentData> readAdjustmentRecordFile(const std::string& path, std::string* unreadable = nullptr);

}  // namespace platform
