// Secrets masked by their values wherever they stand in a text, in every encoding a server may echo
// them in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The shortest value masked by its value, in bytes. A shorter one would mask ordinary words and
// numbers wherever they stand ("true", "admin", "1234", a status "401"), and a secret that short is
// no longer kept by hiding it; its field's name still masks it (platform::maskedSecrets).
inline constexpr std::size_t KShortestMaskedValueBytes = 6;

// The values a request sent that must show in none of the texts made of its answer. A value is
// found in a text as it stands or under any mix of the escapes a server writes, each once or more
// (JSON inside a JSON string, a percent-encoded query in an entity-escaped page):
// - percent-encoding, upper- or lower-case hexadecimal, "+" read as a space or as itself;
// - backslash escapes of JSON and of quoted strings ("\"", "\\", "\/", "\n", "\u00e9", surrogate
//   pairs);
// - HTML and XML character references: numeric ("&#39;", "&#x27;") and named ("&quot;", "&lt;",
//   "&sol;", ...);
// and base64 (standard or URL-safe, padded or not), alone or inside a longer encoded text (the
// "user:password" of a Basic authorization), in each of its three alignments. White space inside a
// value matches any run of white space (a server may write a pass phrase's space as a line break,
// a tab or two spaces, which a short reason folds back into one space), and white space at its
// ends is left out of the match.
class SecretValues {
 public:
  // Adds a value; one shorter than KShortestMaskedValueBytes is left out.
  void add(std::string_view value);
  bool empty() const { return m_forms.empty(); }

  // The text with every stretch that spells a value replaced by KMaskedSecret. Overlapping or
  // adjacent stretches (one secret inside another, a token beside its secret) become one mask, so
  // that no part of either shows.
  std::string masked(std::string_view text) const;

 private:
  // Each value (its white space runs made one space, its ends trimmed) and its base64 forms,
  // searched in the text and in each of its decodings.
  std::vector<std::string> m_forms;
};

}  // namespace platform
