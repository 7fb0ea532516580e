// The forms in which a server's answer may echo a value the request sent, for tests of masking.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// One way a server writes a value back: as it stands, encoded, or inside a construct of its own.
struct EchoedSecretForm {
  const char* name;
  std::function<std::string(const std::string& value)> write;
};

// Raw, and with each space written as a line break, a tab or two spaces (a JSON-escaped line break
// too); percent-encoded once (upper- and lower-case hexadecimal, "+" for a space) and twice;
// JSON-escaped in an object, inside a JSON string, and with every character escaped "\uXXXX";
// entity-escaped with named and with numeric references; inside an escaped XML element
// ("&lt;password&gt;"); base64 alone, URL-safe and after a user name (a Basic blob); inside a URL's
// user:password@, a namespaced element, an unquoted field with spaces, and a Digest response=.
const std::vector<EchoedSecretForm>& echoedSecretForms();

}  // namespace testsupport
