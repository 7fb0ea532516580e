// Secrets masked by their values in whatever encoding a text holds them, overlaps and short values.
#include "platform/SecretValues.h"

#include <gtest/gtest.h>

#include "platform/OAuthSignature.h"

#include <string>
#include <vector>

namespace {

using platform::SecretValues;

SecretValues secretValues(const std::vector<std::string>& values) {
  SecretValues secrets;
  for (const std::string& value : values) secrets.add(value);
  return secrets;
}

std::string base64(const std::string& bytes) {
  return platform::oauthBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A value with a character of each kind an encoding changes: a space, quotes, "&", "<", "/", "+",
// "%" and a two-byte letter.
const std::string kSecret = "pa ss\"&<'/+%\xC3\xA9";

TEST(SecretValues, AValueIsMaskedInEveryEncodingAndMixOfThemAndTheTextAroundItStays) {
  struct Case {
    const char* form;
    std::string text;
    std::string masked;
  };
  const std::vector<Case> cases = {
      {"raw", "denied: " + kSecret + ".", "denied: ***."},
      {"percent-encoded", "q=pa%20ss%22%26%3C%27%2F%2B%25%C3%A9&n=1", "q=***&n=1"},
      {"lower- and upper-case hexadecimal mixed", "q=pa%20ss%22%26%3c%27%2f%2B%25%c3%A9", "q=***"},
      {"+ for a space", "q=pa+ss%22%26%3C%27%2F%2B%25%C3%A9 end", "q=*** end"},
      {"percent-encoded twice", "base&q%3Dpa%2520ss%2522%2526%253C%2527%252F%252B%2525%25C3%25A9%26n",
       "base&q%3D***%26n"},
      {"percent-encoded three times", "pa%252520ss%252522%252526%25253C%252527%25252F%25252B%252525%2525C3%2525A9",
       "***"},
      {"JSON-escaped", R"({"given":"pa ss\"&<'\/+%é","n":1})", R"({"given":"***","n":1})"},
      {"JSON inside a JSON string", R"({"error":"{\"password\":\"pa ss\\\"&<'/+%é\"}"})",
       R"({"error":"{\"password\":\"***\"}"})"},
      {"JSON's \\u escapes", R"({"given":"pa\u0020ss\u0022\u0026\u003C\u0027\u002f\u002b\u0025\u00e9"})",
       R"({"given":"***"})"},
      {"named references", "<p>pa ss&quot;&amp;&lt;&apos;&sol;&plus;&percnt;é</p>", "<p>***</p>"},
      {"numeric references", "<i title=\"pa&#32;ss&#34;&#x26;&#X3c;&#x27;&#47;&#43;&#37;&#xE9;\">",
       "<i title=\"***\">"},
      {"an escaped XML element shown in a page",
       "&lt;password&gt;pa ss&amp;quot;&amp;amp;&amp;lt;&amp;apos;/+%é&lt;/password&gt;",
       "&lt;password&gt;***&lt;/password&gt;"},
      {"JSON escaped inside an entity-escaped page", "{&quot;p&quot;:&quot;pa ss\\&quot;&amp;&lt;'\\/+%é&quot;}",
       "{&quot;p&quot;:&quot;***&quot;}"},
      {"a URL's user:password@", "https://pat:pa%20ss%22%26%3C'%2F%2B%25%C3%A9@h.example/p",
       "https://pat:***@h.example/p"},
      {"a namespaced element", "<ns:password>pa ss\"&amp;&lt;'/+%é</ns:password>", "<ns:password>***</ns:password>"},
      {"an unquoted value with spaces", "password: pa ss\"&<'/+%é\nnext: 1", "password: ***\nnext: 1"},
      {"a Digest response=", R"(Digest username="pat", response="pa ss\"&<'/+%é", nc=1)",
       R"(Digest username="pat", response="***", nc=1)"},
      {"base64", "blob " + base64(kSecret) + " bad", "blob *** bad"},
      {"URL-safe base64 without padding", "t=cGEgc3MiJjwnLyslw6k;", "t=***;"},
      {"a line break for the space", "denied: pa\nss\"&<'/+%\xC3\xA9.", "denied: ***."},
      {"a tab for the space", "denied: pa\tss\"&<'/+%\xC3\xA9.", "denied: ***."},
      {"two spaces for the space", "denied: pa  ss\"&<'/+%\xC3\xA9.", "denied: ***."},
      {"a line break and a tab for the space, JSON-escaped", R"({"given":"pa\r\n\tss\"&<'\/+%é"})",
       R"({"given":"***"})"},
      {"a line break for the space, percent-encoded", "q=pa%0Ass%22%26%3C%27%2F%2B%25%C3%A9&n=1", "q=***&n=1"},
      {"nothing of it", "a%20b &amp; \\n &#x41; +", "a%20b &amp; \\n &#x41; +"},
  };
  const SecretValues secrets = secretValues({kSecret});
  for (const Case& c : cases) EXPECT_EQ(secrets.masked(c.text), c.masked) << c.form;
}

TEST(SecretValues, Base64InsideALongerEncodedTextLosesEveryCharacterThatSpellsOnlyTheValue) {
  // A value one, two or three bytes into a group of three: the characters it shares with its
  // neighbours may stay, none spelt by it alone.
  const SecretValues secrets = secretValues({"hunter22-secret"});
  for (const std::string before : {"", "a", "ab", "abc:"}) {
    const std::string encoded = base64(before + "hunter22-secret" + ":tail");
    const std::string masked = secrets.masked(encoded);
    SCOPED_TRACE(before);
    const std::size_t mask = masked.find("***");
    ASSERT_NE(mask, std::string::npos) << masked;
    EXPECT_LE(mask, (before.size() * 8 + 5) / 6) << masked;
    // The tail's five bytes and the byte the value shares a character with, and padding.
    EXPECT_LE(masked.size() - mask - 3, (6 * 8 + 5) / 6 + 2) << masked;
  }
}

TEST(SecretValues, OverlappingAndAdjacentValuesAreMaskedWholeAndShortOnesStay) {
  struct Case {
    const char* what;
    std::vector<std::string> values;
    std::string text;
    std::string masked;
  };
  const std::vector<Case> cases = {
      {"overlapping", {"token-abcdef", "abcdef-secret"}, "x token-abcdef-secret y", "x *** y"},
      {"one inside the other, also alone", {"secret123", "longsecret123"}, "longsecret123 and secret123",
       "*** and ***"},
      {"adjacent", {"abcdefgh", "12345678"}, "[abcdefgh12345678]", "[***]"},
      {"a token and its secret joined, encoded", {"tok en1", "sec&ret2"}, "tok%20en1sec%26ret2!", "***!"},
      {"shorter than the least length", {"abc12", "true", ""}, "abc12 true 401", "abc12 true 401"},
      {"just the least length", {"abc123"}, "abc123 abc12", "*** abc12"},
      {"each occurrence", {"s3cr3t"}, "s3cr3ts3cr3t s3cr3t", "*** ***"},
      {"white space at a value's ends left out", {" correct horse\n"}, "[correct\thorse]", "[***]"},
      {"no white space where the value has some", {"correct horse"}, "correcthorse correct-horse",
       "correcthorse correct-horse"},
  };
  for (const Case& c : cases) EXPECT_EQ(secretValues(c.values).masked(c.text), c.masked) << c.what;
  EXPECT_TRUE(secretValues({"abc12"}).empty());
}

}  // namespace
