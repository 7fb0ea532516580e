// One object written to and read from the text of a main session document.
#pragma once

#include "Sessions/SessionObject.h"

#include <string>

namespace mendora_test {

// The document text after a top-level save of root under key.
std::string writeSession(const std::string& key, SessionObject& root);
// A top-level restore of root from the document text; false when the text does not parse.
bool readSession(const std::string& text, const std::string& key, SessionObject& root);

}  // namespace mendora_test
