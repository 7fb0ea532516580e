// Secrets masked in the forms servers and requests write them, and long texts cut to a short reason.
#include "platform/SecretMasking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::maskedSecrets;
using platform::shortReason;

// Secret fields are found by name in several forms: form fields, query parameters, JSON members,
// XML attributes and elements, header parameters, multipart parts and authorization headers. Each
// value becomes ***, while the separators and quotes around it, and all other text, stay byte for
// byte.
TEST(SecretMasking, EverySecretFieldIsMaskedInEveryFormAndNothingElse) {
  struct Case {
    const char* form;
    std::string text;
    std::string masked;
  };
  // A name alone masks nothing, so "Invalid API Key (Key not found)" stays, while "Invalid token:
  // expired" masks the word after the colon. An empty value stays empty, and an unclosed quote is
  // masked to the end of the text. In JSON a value ends at its first unescaped quote, so "at\"0k"
  // is masked whole, and a number is masked without quotes.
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
      {"pretty-printed JSON, a value on the line after its name",
       "{\n  \"error\": \"denied\",\n  \"access_token\":\n    \"at0k\",\n"
       "  \"x_api_key\":\r\n\t12345,\n  \"n\":\n 1\n}",
       "{\n  \"error\": \"denied\",\n  \"access_token\":\n    \"***\",\n"
       "  \"x_api_key\":\r\n\t***,\n  \"n\":\n 1\n}"},
      {"CDATA elements",
       "<rsp><token><![CDATA[45-t0k<\"&]]></token><frob>\n  <![CDATA[72-f]]>\n</frob>"
       "<perms><![CDATA[write]]></perms></rsp>",
       "<rsp><token>***</token><frob>***</frob><perms><![CDATA[write]]></perms></rsp>"},
      {"an unclosed CDATA element", "<secret><![CDATA[abc</secret>", "<secret>***"},
      {"namespaced and entity-escaped elements",
       "<ns:password>hunter2</ns:password> &lt;token&gt;at0k&lt;/token&gt; "
       "&lt;ns:key a=&quot;1&quot;&gt;k3y&lt;/ns:key&gt; &lt;user&gt;pat&lt;/user&gt; &lt;key/&gt; user:password x",
       "<ns:password>***</ns:password> &lt;token&gt;***&lt;/token&gt; "
       "&lt;ns:key a=&quot;1&quot;&gt;***&lt;/ns:key&gt; &lt;user&gt;pat&lt;/user&gt; &lt;key/&gt; user:password x"},
      {"doubly percent-encoded base string",
       "POST%2526https%253A%252F%252Fh%2526oauth_nonce%253Dn1%2526oauth_token%253Da%252526t"
       "%2526oauth_verifier%253Dv%25253Dr%2526page%253D2",
       "POST%2526https%253A%252F%252Fh%2526oauth_nonce%253Dn1%2526oauth_token%253D***"
       "%2526oauth_verifier%253D***%2526page%253D2"},
      {"authorization headers",
       "Authorization: Bearer eyJ0.eXAi.c2ln\r\nProxy-Authorization: Basic dXNlcjpwYXNz==\r\nAccept: */*",
       "Authorization: Bearer ***\r\nProxy-Authorization: Basic ***\r\nAccept: */*"},
      {"authorization with parameters", R"(Authorization: OAuth oauth_token="at0k", oauth_version="1.0")",
       R"(Authorization: OAuth oauth_token="***", oauth_version="1.0")"},
      {"authorization as a single word or a JSON string",
       R"(authorization=dXNl&a=1 {"Authorization":"Basic dXNl"})",
       R"(authorization=***&a=1 {"Authorization":"***"})"},
      {"multipart part",
       "--b0\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\npat\r\n--b0\r\n"
       "Content-Disposition: form-data; name=\"password\"\r\nContent-Type: text/plain\r\n\r\nhunter 2\r\n--b0--",
       "--b0\r\nContent-Disposition: form-data; name=\"username\"\r\n\r\npat\r\n--b0\r\n"
       "Content-Disposition: form-data; name=\"password\"\r\nContent-Type: text/plain\r\n\r\n***\r\n--b0--"},
      {"multipart part cut before its boundary", "content-disposition: form-data; name=pwd\n\nhunter2\nmore",
       "content-disposition: form-data; name=pwd\n\n***"},
      {"entity-escaped JSON",
       "<pre>{&quot;oauth_token&quot;:&quot;at0k&quot;,&quot;user&quot;:&quot;pat&quot;} "
       "{&#34;password&#34;: &#34;h\\&#34;2&#34;}</pre>",
       "<pre>{&quot;oauth_token&quot;:&quot;***&quot;,&quot;user&quot;:&quot;pat&quot;} "
       "{&#34;password&#34;: &#34;***&#34;}</pre>"},
      {"parts and forms of other names",
       "Content-Disposition: form-data; name=\"message\"\r\n\r\nmy password is long\r\n--b0\r\n"
       "Content-Disposition: form-data; name=\"media\"; filename=\"password\"\r\n\r\nJFIF\r\n--b0--",
       "Content-Disposition: form-data; name=\"message\"\r\n\r\nmy password is long\r\n--b0\r\n"
       "Content-Disposition: form-data; name=\"media\"; filename=\"password\"\r\n\r\nJFIF\r\n--b0--"},
      {"a web form's field, a challenge and prose",
       "<input name=\"password\">\n\n<p>Welcome</p> WWW-Authenticate: Basic realm=\"api\" Authorization failed",
       "<input name=\"password\">\n\n<p>Welcome</p> WWW-Authenticate: Basic realm=\"api\" Authorization failed"},
  };
  // Values are also found inside CDATA, after one or two rounds of percent-encoding, and in
  // entity-escaped markup or JSON. An unclosed CDATA element loses everything after its opening
  // tag. A multipart body is chosen only by the name in its Content-Disposition header, starts
  // after the blank line, and is masked up to the next boundary or the end. A filename, prose
  // mentioning a password, an HTML input's name and a WWW-Authenticate challenge are left alone.
  for (const Case& c : cases) EXPECT_EQ(maskedSecrets(c.text), c.masked) << c.form;
}

// Each whitespace run becomes one space and the ends are trimmed, so "  Not\n\n  Authorized \t"
// becomes "Not Authorized" and a CR LF pair becomes a single space.
TEST(SecretMasking, AShortReasonIsMaskedOnOneLineAndCutAtACharacter) {
  EXPECT_EQ(shortReason("  Not\n\n  Authorized \t"), "Not Authorized");
  EXPECT_EQ(shortReason("oauth_token=at0k\r\n&oauth_token_secret=as3c"), "oauth_token=*** &oauth_token_secret=***");

  // A long body: the secret past the cut is gone, the one before it masked.
  const std::string body = "password=hunter2 " + std::string(400, 'x') + " oauth_token=at0k";
  // The 400 x's push the second secret past the length limit, so it is cut away, while the first
  // secret, before the cut, is masked.
  const std::string reason = shortReason(body);
  EXPECT_LE(reason.size(), platform::KShortReasonBytes);
  EXPECT_TRUE(reason.starts_with("password=*** xxx")) << reason;
  // A cut text ends with the three-byte ellipsis, which still counts toward the limit checked
  // above.
  EXPECT_TRUE(reason.ends_with("x…")) << reason;
  EXPECT_EQ(reason.find("hunter2"), std::string::npos);

  // A secret lying across the cut is masked before the text is cut or made one line: a part's body
  // is known only by the blank line before it.
  const std::string part = std::string(100, 'y') + "\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\n" +
                           std::string(40, 'q') + "\r\n--b0--";
  const std::string partReason = shortReason(part);
  EXPECT_EQ(partReason.find('q'), std::string::npos) << partReason;
  // After masking, the blank line and the CR LF before the boundary each collapse to one space, so
  // the tail reads the part's name, the mask, then the closing boundary.
  EXPECT_TRUE(partReason.ends_with("name=\"password\" *** --b0--")) << partReason;

  // Two-byte letters throughout: the cut never splits one.
  const std::string cyrillic = shortReason(std::string(200, ' ') + [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "ж";
    return text;
  }());
  EXPECT_LE(cyrillic.size(), platform::KShortReasonBytes);
  EXPECT_TRUE(cyrillic.ends_with("жж…")) << cyrillic;
  // Taking away the ellipsis leaves only whole letters, so an even byte count shows no letter was
  // split.
  EXPECT_EQ((cyrillic.size() - std::string("…").size()) % 2, 0u) << cyrillic;
}

}  // namespace
