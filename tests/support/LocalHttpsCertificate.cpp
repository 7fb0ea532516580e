// Self-signed certificates for the local HTTPS server, made with OpenSSL when a test starts.
#include "tests/support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>

namespace testsupport {

namespace {

// Adapts an OpenSSL free function to a unique_ptr deleter, so the key, certificate and BIO are
// released on every return path of make, the early failure returns included.
template <typename T, void (*Free)(T*)>
struct LocalHttpsOpenSslFree {
  void operator()(T* object) const { Free(object); }
};
using LocalHttpsKey = std::unique_ptr<EVP_PKEY, LocalHttpsOpenSslFree<EVP_PKEY, EVP_PKEY_free>>;
using LocalHttpsX509 = std::unique_ptr<X509, LocalHttpsOpenSslFree<X509, X509_free>>;
using LocalHttpsBio = std::unique_ptr<BIO, LocalHttpsOpenSslFree<BIO, BIO_free_all>>;

// Runs write into a memory BIO and copies out what it holds; the result is empty when the BIO
// cannot be made or write does not return 1, so a failed write never yields part of a PEM.
std::string localHttpsPem(const std::function<int(BIO*)>& write) {
  LocalHttpsBio bio(BIO_new(BIO_s_mem()));
  if (!bio || write(bio.get()) != 1) return {};
  char* data = nullptr;
  // BIO_get_mem_data points data into the BIO's own buffer, which the BIO frees when it goes out
  // of scope on return, so the bytes are copied into the string first.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

bool localHttpsAddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is both issuer and subject of its extensions, as a self-signed one is; no
  // request or revocation list takes part.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) return false;
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext keeps its own copy, so this one is freed whether or not adding succeeded.
  X509_EXTENSION_free(extension);
  return added;
}

}  // namespace

LocalHttpsCertificate LocalHttpsCertificate::make(const std::string& ipAddress) {
  LocalHttpsCertificate made;
  LocalHttpsKey key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  LocalHttpsX509 certificate(X509_new());
  if (!key || !certificate) {
    ADD_FAILURE() << "OpenSSL could not make a key or a certificate";
    return made;
  }
  X509* x509 = certificate.get();
  // Version value 2 is X.509 v3, the version that carries extensions such as subjectAltName.
  X509_set_version(x509, 2);
  // A process-wide counter, so the certificates made in one run get serials 1, 2, 3 and so on.
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(x509), serial++);
  // Valid from 60 seconds before now until 24 hours after now.
  X509_gmtime_adj(X509_getm_notBefore(x509), -60);
  X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 60 * 60);
  X509_set_pubkey(x509, key.get());
  X509_NAME* name = X509_get_subject_name(x509);
  // The address goes into the CN as text; length -1 reads it up to its NUL, and location -1
  // appends the entry.
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(ipAddress.c_str()), -1,
                             -1, 0);
  // The subject name is reused as the issuer, which makes the certificate self-signed.
  X509_set_issuer_name(x509, name);
  const std::string alternativeName = "IP:" + ipAddress;
  // A client matches an IP address against subjectAltName, so the extension is required. Signing
  // comes last because the signature covers every field set before it.
  if (!localHttpsAddExtension(x509, NID_subject_alt_name, alternativeName.c_str()) ||
      X509_sign(x509, key.get(), EVP_sha256()) == 0) {
    ADD_FAILURE() << "OpenSSL could not sign a certificate for " << ipAddress;
    return made;
  }
  // Reached only after signing succeeded; each failure return above gives empty PEMs and a
  // non-fatal test failure.
  made.certificatePem = localHttpsPem([x509](BIO* bio) { return PEM_write_bio_X509(bio, x509); });
  made.privateKeyPem = localHttpsPem([&key](BIO* bio) {
    // With no cipher and no password, the private key is written unencrypted.
    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return made;
}

// Writes binary so the PEM bytes pass unchanged. The result is the stream state after flushing,
// false when opening or writing failed.
bool LocalHttpsCertificate::writeCertificate(const std::string& path) const {
  std::ofstream file(path, std::ios::binary);
  file << certificatePem;
  return static_cast<bool>(file.flush());
}

}  // namespace testsupport
