// Localised strings tables: the '"key" = "value";' text files of a language folder of the bundle.
#pragma once

#include <map>
#include <string>

namespace platform {

// The pairs of a strings table. Comments (/* */ and //) and whitespace are skipped; values take the
// escapes \" \\ \n \t and \uXXXX. Parsing stops at the first damaged entry, logged with its line,
// and keeps the pairs before it.
std::map<std::string, std::string> parseStringsTable(const std::string& text, const std::string& fileName);

}  // namespace platform
