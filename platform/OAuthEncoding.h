// The percent-encoding and form fields that OAuth 1.0a signing and its answers use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Name and value pairs in their order; a name may repeat.
using OAuthParameters = std::vector<std::pair<std::string, std::string>>;

// RFC 3986 percent-encoding of the bytes: letters, digits, "-", ".", "_" and "~" stand as
// themselves, every other byte becomes "%" and two upper-case hexadecimal digits.
std::string oauthPercentEncode(std::string_view bytes);
void oauthAppendPercentEncoded(std::string_view bytes, std::string& out);

// Undoes percent-encoding ("+" becomes a space when plusIsSpace); nullopt for a "%" not followed
// by two hexadecimal digits.
std::optional<std::string> oauthPercentDecode(std::string_view text, bool plusIsSpace);

// Reads an application/x-www-form-urlencoded text: pairs split at "&", each at its first "=" (a
// pair without one has an empty value), names and values decoded with "+" as a space; empty
// pairs are skipped. nullopt when an escape is malformed.
std::optional<OAuthParameters> oauthParseForm(std::string_view text);

// Writes pairs as an application/x-www-form-urlencoded text with every name and value encoded.
std::string oauthFormEncode(const OAuthParameters& parameters);

}  // namespace platform
