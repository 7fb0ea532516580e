// Masking secrets by their values: each value and its base64 forms, searched in a text and in
// every decoding of its escapes.
#include "platform/SecretValues.h"

#include "platform/EscapedTextDecodings.h"
#include "platform/OAuthSignature.h"
#include "platform/SecretMasking.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// Layers of escapes undone: a value JSON-escaped inside a JSON string inside an entity-escaped page
// takes three, a query percent-encoded twice inside JSON three too; one more for good measure.
constexpr std::size_t kDecodingLayers = 4;

std::string urlSafeBase64(std::string base64) {
  std::replace(base64.begin(), base64.end(), '+', '-');
  std::replace(base64.begin(), base64.end(), '/', '_');
  return base64;
}

// The base64 forms of a value: its own encoding, padded and not, and the characters that spell it
// alone where it stands inside a longer encoded text, one, two or three bytes after a group of
// three begins (the characters it shares with its neighbours are left out).
std::vector<std::string> base64Forms(std::string_view value) {
  std::vector<std::string> forms;
  for (std::size_t shift = 0; shift < 3; ++shift) {
    std::string shifted(shift, '\0');
    shifted += value;
    const std::string encoded =
        oauthBase64(reinterpret_cast<const unsigned char*>(shifted.data()), shifted.size());
    if (shift == 0) {
      forms.push_back(encoded);
      forms.push_back(encoded.substr(0, encoded.find('=')));
    }
    const std::size_t first = (8 * shift + 5) / 6;
    const std::size_t end = 8 * shifted.size() / 6;
    forms.push_back(encoded.substr(first, end - first));
  }
  const std::size_t standardForms = forms.size();
  for (std::size_t i = 0; i < standardForms; ++i) forms.push_back(urlSafeBase64(forms[i]));
  return forms;
}

// The end of the form's match in the text from at, where each space of the form stands for a run
// of white space; none when the form does not start there.
std::optional<std::size_t> spacedMatchEnd(std::string_view text, std::size_t at, std::string_view form) {
  for (const char c : form) {
    if (c != ' ') {
      if (at == text.size() || text[at] != c) return std::nullopt;
      ++at;
      continue;
    }
    if (at == text.size() || !isFoldedWhiteSpace(text[at])) return std::nullopt;
    while (at < text.size() && isFoldedWhiteSpace(text[at])) ++at;
  }
  return at;
}

}  // namespace

void SecretValues::add(std::string_view value) {
  if (value.size() < KShortestMaskedValueBytes) return;
  std::vector<std::string> forms = base64Forms(value);
  // Matched with its white space runs made one space each and its ends trimmed, since a server may
  // write a pass phrase's space as a line break, a tab or two spaces, and a short reason folds them
  // back into the value's own spelling.
  forms.push_back(foldedWhiteSpace(value));
  for (std::string& form : forms) {
    if (form.size() < KShortestMaskedValueBytes) continue;
    if (std::find(m_forms.begin(), m_forms.end(), form) == m_forms.end()) m_forms.push_back(std::move(form));
  }
}

std::string SecretValues::masked(std::string_view text) const {
  if (m_forms.empty()) return std::string(text);
  std::vector<TextStretch> found;
  forEachDecoding(text, kDecodingLayers, [this, &found](const DecodedText& decoding) {
    const std::string_view text = decoding.text;
    for (const std::string& form : m_forms) {
      // Only the first word is searched for: the rest is matched from where it stands.
      const std::string_view firstWord = std::string_view(form).substr(0, form.find(' '));
      for (std::size_t at = text.find(firstWord); at != std::string_view::npos; at = text.find(firstWord, at + 1)) {
        if (const std::optional<std::size_t> end = spacedMatchEnd(text, at, form))
          found.push_back({decoding.origin[at].begin, decoding.origin[*end - 1].end});
      }
    }
  });
  std::sort(found.begin(), found.end(),
            [](const TextStretch& a, const TextStretch& b) { return a.begin < b.begin; });
  std::string masked;
  masked.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t i = 0; i < found.size();) {
    const std::uint32_t begin = found[i].begin;
    std::uint32_t end = found[i].end;
    for (++i; i < found.size() && found[i].begin <= end; ++i) end = std::max(end, found[i].end);
    masked += text.substr(copied, begin - copied);
    masked += KMaskedSecret;
    copied = end;
  }
  masked += text.substr(copied);
  return masked;
}

}  // namespace platform
