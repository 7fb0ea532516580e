// The secrets a request carries, as the HTTP client finds them in what it sends.
#pragma once

#include "platform/HttpClient.h"
#include "platform/SecretValues.h"

namespace platform {

// Every secret the request sends, found in it by the same names that mask secrets in texts
// (platform::namesSecret), so that no caller has to list them:
// - the credentials of an Authorization header (a token, a Basic blob, the values of an OAuth
//   header's key, token and signature), and of every header whose name or fields name a secret;
//   a Basic blob also as the "user:password" it encodes and as the password alone;
// - the password of the URL's user information (and "user:password"), and the URL's query
//   fields that name secrets;
// - the body's fields that name secrets (form-encoded, JSON, a multipart body written by hand),
//   and the form parts so named that are not files.
// Each value as written and percent-decoded ("+" read both ways); a value joined of others by "&"
// (a PLAINTEXT signature: the consumer secret and the token secret) in its parts as well.
SecretValues httpRequestSecrets(const HttpRequest& request);

}  // namespace platform
