// Texts from servers and requests made fit for a log line or an alert: secrets masked, reasons short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What stands in a text for a secret's value.
inline constexpr char KMaskedSecret[] = "***";

// Whether a field of that name holds a secret: its name, case aside, holds "token", "secret",
// "verifier", "signature", "password", "passwd", "authorization" or "key", or is "sig", "api_sig",
// "frob", "pass" or "pwd"; a name ending in "_method" names how a request is signed, not a secret.
bool namesSecret(std::string_view name);

// The text with the value of every field that names a secret replaced by KMaskedSecret (an empty
// value stays empty). That covers OAuth's tokens, token secrets, verifiers, signatures and consumer
// keys, a service's API key, signature and frob, passwords and the credentials of an Authorization
// header. A secret the text echoes in another form, or under a name of its own, is masked by its
// value by whoever knows it (platform::SecretValues: the HTTP client, for what its request sent).
//
// Fields are found in the forms servers and requests write them:
// - form-encoded answers and queries (name=value&...), and the same percent-encoded once or more
//   in a signature base string (name%3Dvalue%26..., name%253Dvalue%2526...);
// - JSON ("name": "value" or a bare value), pretty-printed too (the value on a line of its own),
//   and entity-escaped inside a web page (&quot;name&quot;:&quot;value&quot;, &#34;);
// - XML attributes and header parameters (name="value");
// - XML elements (<name>value</name>, <ns:name>), their content wholly, CDATA sections included,
//   and the same entity-escaped inside a web page (&lt;name&gt;value&lt;/name&gt;);
// - "name: value", where an authorization's scheme stays ("Authorization: Bearer ***", "Basic ***")
//   and parameters after a scheme are masked by their own names;
// - multipart parts (Content-Disposition: form-data; name="password", then a blank line): the
//   part's body up to its boundary.
// Over-masking a harmless value is the lesser fault: "Invalid token: expired" becomes "Invalid
// token: ***".
std::string maskedSecrets(std::string_view text);

// The values, as the text writes them, that maskedSecrets would mask; empty values left out.
std::vector<std::string> secretFieldValues(std::string_view text);

// The white space shortReason folds: spaces, tabs and line breaks (ASCII alone, whatever the
// process's locale).
bool isFoldedWhiteSpace(char c);

// The text with each run of that white space made one space and its ends trimmed.
std::string foldedWhiteSpace(std::string_view text);

// The longest reason shortReason gives, in bytes.
inline constexpr std::size_t KShortReasonBytes = 160;

// A server's or a transport's text as a reason a log line or an alert can give: masked as above
// first (so that no secret is half shown where the cut falls, and line breaks still tell a part's
// body), then each run of white space made one space, trimmed, and when longer than
// KShortReasonBytes cut at the start of a character and ended with "…".
std::string shortReason(std::string_view text);

}  // namespace platform
