// The XML form of property lists, as settings, presets and the bundle's information are stored.
#pragma once

#include <optional>
#include <string>

#include "platform/PropertyList.h"

namespace platform {

// The value as an XML property-list document. Dates are written to the second (the format has
// no finer unit); a None value inside a container is left out, since the format cannot say it.
std::string writePropertyListXml(const PropertyList& value);

// The value of an XML property-list document; nothing, with the problem logged, when the text is
// not one (bad XML, an unknown element, a number or date that does not parse, a dictionary key
// without its value, nesting deeper than 256 levels).
std::optional<PropertyList> readPropertyListXml(const std::string& text);

// The same over files; writing replaces the file atomically.
std::optional<PropertyList> readPropertyListFile(const std::string& path);
bool writePropertyListFile(const std::string& path, const PropertyList& value);

}  // namespace platform
