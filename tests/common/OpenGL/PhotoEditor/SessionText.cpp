// One object written to and read from the text of a main session document.
#include "SessionText.h"

#include "Sessions/MainSessionStorage.h"
#include "Sessions/SessionDocument.h"
#include "Sessions/SessionObjectRegistry.h"

namespace mendora_test {

// Each call builds its own registry and document, so nothing carries over between writes. The
// object is saved at top level under key, into a node made from the empty session document.
std::string writeSession(const std::string& key, SessionObject& root) {
  SessionObjectRegistry registry;
  rapidxml::xml_document<char> document;
  MainSessionStorage storage(createSessionNode(KEmptySessionDocument, 0, &document), registry);
  storage.serializeObject(key, root, false);
  return printSessionDocument(document);
}

bool readSession(const std::string& text, const std::string& key, SessionObject& root) {
  SessionObjectRegistry registry;
  rapidxml::xml_document<char> document;
  // When the text does not parse, the node is null and the function returns false without touching
  // root.
  rapidxml::xml_node<char>* session = createSessionNode(text.c_str(), 0, &document);
  if (!session) return false;
  MainSessionStorage storage(session, registry);
  // With loading set, the same serializeObject call reads root instead of writing it.
  storage.setLoading(true);
  storage.serializeObject(key, root, false);
  registry.clearAll();
  return true;
}

}  // namespace mendora_test
