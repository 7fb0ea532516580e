// The XML form of property lists, as settings, presets and the bundle's information are stored.
#pragma once

#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"

namespace platform {

// The value as an XML property-list document, which readPropertyListXml reads back: characters
// XML cannot carry as they are (NUL and the other control characters) are written as character
// references, and so is the first of a string of whitespace alone. Dates are written to the second
// (the format has no finer unit); a None value inside a container is left out, since the format
// cannot say it.
std::string writePropertyListXml(const PropertyList& value);

// The value of an XML property-list document; nothing, with the problem logged, when the text is
// not one (bad XML, an unknown element, a number or date that does not parse, a date outside the
// years 1678 to 2261 that the clock holds, a dictionary key without its value, values nested
// deeper than 256 levels).
std::optional<PropertyList> readPropertyListXml(const std::string& text);

// The same over files; writing replaces the file atomically, with the options' mode. Reading is
// for the program's own files (readWholeFile): a list named by a user or a host is read with
// readOutsideFile and given to readPropertyListXml.
std::optional<PropertyList> readPropertyListFile(const std::string& path);
bool writePropertyListFile(const std::string& path, const PropertyList& value, const AtomicWriteOptions& options = {});

}  // namespace platform
