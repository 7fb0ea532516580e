// Reading and attaching the adjustment parasite.
#include "extension/Gimp/GimpSendalixParasite.h"

#include <string>

#include "platform/ContentEditingAdjustmentRecord.h"
#include "platform/PropertyListXml.h"

namespace gimp_sendalix {

// Empty when the image has no such parasite or when its text does not parse as an XML property
// list; otherwise whatever adjustmentDataFromRecord makes of the parsed record.
std::optional<platform::AdjustmentData> imageAdjustment(gint32 image) {
  GimpParasite* parasite = gimp_image_get_parasite(image, KAdjustmentParasiteName);
  if (parasite == nullptr) return std::nullopt;
  // The text is copied by the parasite's size rather than up to a terminating NUL, and before the
  // parasite is freed, since the text is used after that.
  const std::string text(static_cast<const char*>(gimp_parasite_data(parasite)), gimp_parasite_data_size(parasite));
  gimp_parasite_free(parasite);
  const std::optional<platform::PropertyList> record = platform::readPropertyListXml(text);
  if (!record) return std::nullopt;
  return platform::adjustmentDataFromRecord(*record);
}

bool attachImageAdjustment(gint32 image, const platform::AdjustmentData& adjustment) {
  // The record is written in the form imageAdjustment reads back: as XML property-list text.
  const std::string text = platform::writePropertyListXml(platform::adjustmentRecord(adjustment));
  GimpParasite* parasite = gimp_parasite_new(KAdjustmentParasiteName, GIMP_PARASITE_PERSISTENT | GIMP_PARASITE_UNDOABLE,
                                             static_cast<guint32>(text.size()), text.data());
  const gboolean attached = gimp_image_attach_parasite(image, parasite);
  gimp_parasite_free(parasite);
  return attached;
}

}  // namespace gimp_sendalix
