// How deep the XML parser will descend into a text, found before it parses.
#pragma once

#include <string_view>

namespace sysutils {

// Whether rapidxml, parsing the text with its default flags, would nest more than `levels`
// elements deep. Its parser descends one call per level, so a damaged document nested deep enough
// overflows the stack before any check on the parsed tree can run; this count runs first, in a
// loop. It follows the parser's own grammar (declarations, processing instructions, comments,
// CDATA sections, document types with their internal subsets, quoted attribute values, the text
// ending at a NUL), so nothing the parser skips opens or closes a level here. Text the parser
// refuses is counted up to the point where it refuses it.
bool xmlNestsDeeperThan(std::string_view text, int levels);

}  // namespace sysutils
