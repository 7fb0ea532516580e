// Turning adjustment data into its property-list record and back.
#include "platform/ContentEditingAdjustmentRecord.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/OutsideFile.h"
#include "platform/PropertyListXml.h"

namespace platform {
namespace {

// These three keys are shared by the writer and the reader, so
// adjustmentDataFromRecord(adjustmentRecord(a)) gives back a's three fields.
constexpr char KRecordFormatIdentifierKey[] = "formatIdentifier";
constexpr char KRecordFormatVersionKey[] = "formatVersion";
constexpr char KRecordDataKey[] = "data";

}  // namespace

PropertyList adjustmentRecord(const AdjustmentData& adjustment) {
  PropertyList record = PropertyList::dictionary();
  record.set(KRecordFormatIdentifierKey, PropertyList::string(adjustment.formatIdentifier));
  record.set(KRecordFormatVersionKey, PropertyList::string(adjustment.formatVersion));
  record.set(KRecordDataKey, PropertyList::data(adjustment.data));
  return record;
}

std::optional<AdjustmentData> adjustmentDataFromRecord(const PropertyList& record) {
  const PropertyList& identifier = record[KRecordFormatIdentifierKey];
  const PropertyList& version = record[KRecordFormatVersionKey];
  const PropertyList& data = record[KRecordDataKey];
  // All three entries are checked before any value is taken, so a record with a string where the
  // data blob belongs is refused as a whole rather than read in part.
  if (identifier.kind() != PropertyList::Kind::String || version.kind() != PropertyList::Kind::String ||
      data.kind() != PropertyList::Kind::Data) {
    ALGOTEST_LOG_ERROR("Not an adjustment record: it needs the strings \"%s\" and \"%s\" and the data \"%s\"",
                       KRecordFormatIdentifierKey, KRecordFormatVersionKey, KRecordDataKey);
    return std::nullopt;
  }
  return AdjustmentData{identifier.stringValue(), version.stringValue(), data.dataValue()};
}

std::optional<AdjustmentData> readAdjustmentRecordFile(const std::string& path, std::string* unreadable) {
  // The byte limit is given to the reader, so an oversized file is refused by readOutsideFile and
  // reported as a failure, not parsed.
  const OutsideFileBytes file = readOutsideFile(path, KMaxAdjustmentRecordBytes);
  if (!file.read()) {
    // A caller that takes the reason says it itself.
    if (unreadable) *unreadable = file.failure;
    else ALGOTEST_LOG_ERROR("No adjustment record: %s", file.failure.c_str());
    return std::nullopt;
  }
  // The XML reader works on text, so the bytes are copied into a string first; a parse failure or
  // a property list that is not a record returns nothing and leaves unreadable empty, which is
  // what lets a caller tell an unreadable file from one that was read but is not a record.
  const std::optional<PropertyList> record = readPropertyListXml(std::string(file.bytes.begin(), file.bytes.end()));
  if (!record) return std::nullopt;
  return adjustmentDataFromRecord(*record);
}

}  // namespace platform
