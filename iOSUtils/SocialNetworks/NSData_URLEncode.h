// Percent-encoding of raw bytes (a photo's JPEG) for form bodies and signature base strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Byte by byte: A-Z, a-z, 0-9, "-", "." and "_" stand as themselves, the space byte becomes "+",
// every other byte "%" and two upper-case hexadecimal digits. The form-body value of the bytes.
std::string stringWithoutURLEncoding(std::span<const uint8_t> data);

// stringWithoutURLEncoding with "+" written "%20", then encoded again as text (each "%" becomes
// "%25"): the bytes as they stand in a base string.
std::string encodeForURL(std::span<const uint8_t> data);

// encodeForURL of the bytes with every "%257E" written "~", as the service's own base strings
// carry the tilde.
std::string encodeForOauthBaseString(std::span<const uint8_t> data);
