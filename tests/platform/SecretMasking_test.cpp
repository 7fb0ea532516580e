// Secrets masked in the forms servers and requests write them, and long texts cut to a short reason.
#include "platform/SecretMasking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::maskedSecrets;
using platform::shortReason;

TEST(SecretMasking, EverySecretFieldIsMaskedInEveryFormAndNothingElse) {
  struct Case {
    const char* form;
    std::string text;
    std::string masked;
  };
  const std::vector<Case> cases = {
      {"form-encoded answer", "oauth_token=rt0k&oauth_token_secret=rs3c&oauth_callback_confirmed=true",
       "oauth_token=***&oauth_token_secret=***&oauth_callback_confirmed=true"},
      {"query of a URL", "https://h.example/cb?oauth_token=rt0k&oauth_verifier=v3r&page=2",
       "https://h.example/cb?oauth_token=***&oauth_verifier=***&page=2"},
      {"refusal with its status", "HTTP 401: oauth_token=at0k&oauth_token_secret=as3c",
       "HTTP 401: oauth_token=***&oauth_token_secret=***"},
      {"keys and passwords by name", "api_key=k3y&API_SIG=0f1e&password=hunter2&user=pat&frob=72-f",
       "api_key=***&API_SIG=***&password=***&user=pat&frob=***"},
      {"JSON", R"({"meta":{"msg":"Bad"},"oauth_token" : "at\"0k","x_api_key":12345,"n":1})",
       R"({"meta":{"msg":"Bad"},"oauth_token" : "***","x_api_key":***,"n":1})"},
      {"XML attributes", R"(<err code="98" msg="Invalid" api_key="k3y" auth_token='t0k'/>)",
       R"(<err code="98" msg="Invalid" api_key="***" auth_token='***'/>)"},
      {"XML elements", "<auth><token>45-t0k</token><frob >72-f</frob><perms>write</perms><key/></auth>",
       "<auth><token>***</token><frob >***</frob><perms>write</perms><key/></auth>"},
      {"header parameters",
       R"(OAuth oauth_consumer_key="ck3y", oauth_signature_method="HMAC-SHA1", oauth_signature="s%2Fg%3D")",
       R"(OAuth oauth_consumer_key="***", oauth_signature_method="HMAC-SHA1", oauth_signature="***")"},
      {"signature base string echoed",
       "base: POST&https%3A%2F%2Fh%2Fp&oauth_nonce%3Dn1%26oauth_token%3Dat0k%26oauth_verifier%3Dv3r",
       "base: POST&https%3A%2F%2Fh%2Fp&oauth_nonce%3Dn1%26oauth_token%3D***%26oauth_verifier%3D***"},
      {"a name then a colon in prose", "Invalid token: expired", "Invalid token: ***"},
      {"names without values", "Invalid API Key (Key not found); the token has expired",
       "Invalid API Key (Key not found); the token has expired"},
      {"an empty value", "oauth_verifier=&oauth_token=", "oauth_verifier=&oauth_token="},
      {"an unclosed quote", R"(secret="abc)", R"(secret="***)"},
      {"nothing secret", "Not Authorized", "Not Authorized"},
  };
  for (const Case& c : cases) EXPECT_EQ(maskedSecrets(c.text), c.masked) << c.form;
}

TEST(SecretMasking, AShortReasonIsMaskedOnOneLineAndCutAtACharacter) {
  EXPECT_EQ(shortReason("  Not\n\n  Authorized \t"), "Not Authorized");
  EXPECT_EQ(shortReason("oauth_token=at0k\r\n&oauth_token_secret=as3c"), "oauth_token=*** &oauth_token_secret=***");

  // A long body: the secret past the cut is gone, the one before it masked.
  const std::string body = "password=hunter2 " + std::string(400, 'x') + " oauth_token=at0k";
  const std::string reason = shortReason(body);
  EXPECT_LE(reason.size(), platform::KShortReasonBytes);
  EXPECT_TRUE(reason.starts_with("password=*** xxx")) << reason;
  EXPECT_TRUE(reason.ends_with("x…")) << reason;
  EXPECT_EQ(reason.find("hunter2"), std::string::npos);

  // Two-byte letters throughout: the cut never splits one.
  const std::string cyrillic = shortReason(std::string(200, ' ') + [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "ж";
    return text;
  }());
  EXPECT_LE(cyrillic.size(), platform::KShortReasonBytes);
  EXPECT_TRUE(cyrillic.ends_with("жж…")) << cyrillic;
  EXPECT_EQ((cyrillic.size() - std::string("…").size()) % 2, 0u) << cyrillic;
}

}  // namespace
