// Base64 encoding and decoding.
#include "Sessions/Base64.h"

#include <array>
#include <cstdlib>

namespace {

constexpr char KAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char KInvalid = 0xFF;

// Every byte maps to KInvalid except the 64 alphabet characters, which map to their index; "="
// stays invalid, so callers handle padding themselves.
constexpr std::array<unsigned char, 256> makeDecodingTable() {
  std::array<unsigned char, 256> table{};
  for (auto& entry : table) entry = KInvalid;
  for (unsigned char value = 0; value < 64; ++value) table[static_cast<unsigned char>(KAlphabet[value])] = value;
  return table;
}

constexpr std::array<unsigned char, 256> KDecodingTable = makeDecodingTable();

unsigned char sextet(char c) { return KDecodingTable[static_cast<unsigned char>(c)]; }

// Decodes a text already checked by base64_decoded_length.
void decodeChecked(const char* text, unsigned long length, unsigned char* out) {
  unsigned long written = 0;
  // length is a multiple of 4 after the check, so each step reads one whole group.
  for (unsigned long i = 0; i < length; i += 4) {
    unsigned long quad = 0;
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      quad <<= 6;
      // "=" adds six zero bits and counts as padding: "QQ==" gives quad 0x410000, padding 2, and
      // one output byte 0x41.
      if (text[i + k] == '=') {
        ++padding;
      } else {
        quad |= sextet(text[i + k]);
      }
    }
    out[written++] = static_cast<unsigned char>(quad >> 16);
    if (padding < 2) out[written++] = static_cast<unsigned char>(quad >> 8);
    if (padding < 1) out[written++] = static_cast<unsigned char>(quad);
  }
}

}  // namespace

unsigned long base64_encode(const unsigned char* data, unsigned long length, char* out, unsigned long capacity) {
  // Whole groups, rounded up: 4 bytes make 2 groups, 8 characters.
  const unsigned long encodedLength = (length + 2) / 3 * 4;
  if (capacity < encodedLength) return 0;
  unsigned long written = 0;
  // A short last group takes zero bits for its missing bytes and writes "=" for their characters:
  // the single byte 0x41 gives "QQ==".
  for (unsigned long i = 0; i < length; i += 3) {
    const unsigned long remaining = length - i;
    unsigned long triple = static_cast<unsigned long>(data[i]) << 16;
    if (remaining > 1) triple |= static_cast<unsigned long>(data[i + 1]) << 8;
    if (remaining > 2) triple |= data[i + 2];
    out[written++] = KAlphabet[(triple >> 18) & 63];
    out[written++] = KAlphabet[(triple >> 12) & 63];
    out[written++] = remaining > 1 ? KAlphabet[(triple >> 6) & 63] : '=';
    out[written++] = remaining > 2 ? KAlphabet[triple & 63] : '=';
  }
  return encodedLength;
}

long base64_decoded_length(const char* text, unsigned long length) {
  if (length % 4 != 0) return -1;
  // Padding is allowed only as the last one or two characters.
  unsigned long padding = 0;
  if (length > 0 && text[length - 1] == '=') ++padding;
  if (length > 1 && text[length - 2] == '=') ++padding;
  // One padding with a data character last means "=" sits second to last, as in "AB=C".
  if (padding == 1 && text[length - 1] != '=') return -1;
  // Every character before the padding must be in the alphabet, so an "=" anywhere earlier fails
  // here.
  for (unsigned long i = 0; i < length - padding; ++i) {
    if (sextet(text[i]) == KInvalid) return -1;
  }
  // Each group gives 3 bytes less one per "=": "QUI=" gives 2.
  return static_cast<long>(length / 4 * 3 - padding);
}

unsigned char* base64_decode(const char* text, unsigned long length, unsigned long* outLength) {
  const long decodedLength = base64_decoded_length(text, length);
  if (decodedLength < 0) return nullptr;
  // One byte at least, so that an empty text gives a buffer rather than the allocator's choice.
  auto* out = static_cast<unsigned char*>(std::malloc(decodedLength > 0 ? decodedLength : 1));
  if (!out) return nullptr;
  // decodeChecked writes exactly decodedLength bytes, which the buffer holds.
  decodeChecked(text, length, out);
  *outLength = static_cast<unsigned long>(decodedLength);
  return out;
}

unsigned long base64_decode(const char* text, unsigned long length, unsigned char* out, unsigned long capacity) {
  const long decodedLength = base64_decoded_length(text, length);
  // Validation and the capacity check come before decoding, so out is untouched on failure; an
  // empty text also returns 0.
  if (decodedLength < 0 || static_cast<unsigned long>(decodedLength) > capacity) return 0;
  decodeChecked(text, length, out);
  return static_cast<unsigned long>(decodedLength);
}
