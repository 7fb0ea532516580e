// Timestamps and nonces for OAuth 1.0a requests, drawn from the operating system's random source.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct OAuthTimestampAndNonce {
  std::string timestamp;  // whole seconds since 1970, in decimal
  std::string nonce;
};

// Where a signer takes its timestamp and nonce from; tests give fixed ones.
using OAuthStamp = std::function<OAuthTimestampAndNonce()>;

// Appends the letter or digit one random byte stands for: 0-25 "a"-"z", 26-51 "A"-"Z", 52-61
// "0"-"9", by the byte modulo 62. Bytes of 248 and above are refused (false, nothing appended),
// because 256 is not a multiple of 62 and keeping them would make the first eight characters more
// likely than the others.
bool oauthAppendAlphanumeric(unsigned char randomByte, std::string& out);

// length letters and digits, each equally likely, from OpenSSL's RAND_bytes.
std::string oauthRandomAlphanumeric(std::size_t length);

// The current time and a 32-character random nonce.
OAuthTimestampAndNonce oauthCurrentTimestampAndNonce();

}  // namespace platform
