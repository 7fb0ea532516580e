// Percent-encoding of text for URLs, form bodies and signature base strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text's UTF-8 bytes with only the unreserved characters (A-Z, a-z, 0-9, "-", ".", "_", "~")
// standing as themselves; every other byte becomes "%" and two upper-case hexadecimal digits.
std::string encodeForURL(std::string_view text);

// Spaces become "+", which then stands as itself; everything else as encodeForURL.
std::string encodeForURLReplacingSpacesWithPlus(std::string_view text);

// Every "%" escape decoded and the bytes read as UTF-8, then every "+" made a space; nothing when
// an escape is malformed (not two hexadecimal digits) or the bytes are not valid UTF-8.
std::optional<std::string> decodeFromURL(std::string_view text);

// Whether the byte stands as itself in encodeForURL.
bool isURLUnreservedByte(unsigned char byte);
