// Data enciphered as a whole with AES-256 under a pass phrase: the stored form of a service's
// credentials.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The key is the pass phrase's UTF-8 bytes, the first 32 of them, completed with zero bytes; the
// blocks are enciphered one by one without chaining, and a final partial block is completed with
// spaces. There is no integrity check and the pass phrase is not stretched: this is the form the
// stored credentials already have, and the program must keep reading it.

// The enciphered data, its length rounded up to a multiple of 16; empty data stays empty.
std::vector<uint8_t> AESEncryptWithPassphrase(const std::vector<uint8_t>& data, const std::string& passphrase);

// The deciphered data with the padding spaces of its last block; the caller removes them where the
// plain text needs that. Data whose length is not a multiple of 16 was never enciphered by this
// program: it is refused, logged, with an empty result.
std::vector<uint8_t> AESDecryptWithPassphrase(const std::vector<uint8_t>& data, const std::string& passphrase);
