// The pair of session documents used by the storage tests.
#include "TestSessionDocuments.h"

#include <map>

#include "Sessions/SessionDocument.h"

TestSessionDocuments::TestSessionDocuments() { open(KEmptySessionDocument, KEmptySessionDocument); }

// Both texts are parsed into new documents before anything is replaced, so a failed parse returns
// false and keeps the old documents and storages. The new storages are assigned first, so each old
// storage is destroyed while the document it points into still exists. Moving the unique_ptrs
// afterwards keeps the parsed nodes at their addresses.
bool TestSessionDocuments::open(const std::string& mainText, const std::string& activeText) {
  auto mainDocument = std::make_unique<rapidxml::xml_document<char>>();
  auto activeDocument = std::make_unique<rapidxml::xml_document<char>>();
  rapidxml::xml_node<char>* mainSession = createSessionNode(mainText.c_str(), 0, mainDocument.get());
  rapidxml::xml_node<char>* activeSession = createSessionNode(activeText.c_str(), 0, activeDocument.get());
  if (!mainSession || !activeSession) return false;
  m_mainStorage = std::make_unique<MainSessionStorage>(mainSession, m_registry);
  m_activeStorage = std::make_unique<ActiveSessionStorage>(activeSession, m_registry);
  m_mainDocument = std::move(mainDocument);
  m_activeDocument = std::move(activeDocument);
  return true;
}

// The main document is written first; the tool, when given, goes to the active document under
// "ActiveMenu".
void TestSessionDocuments::save(const std::string& key, SessionObject& root, SessionObject* tool) {
  m_mainStorage->serializeObject(key, root, false);
  if (tool) m_activeStorage->serializeObject("ActiveMenu", *tool, false);
}

void TestSessionDocuments::restore(const std::string& key, SessionObject& root, SessionObject* tool) {
  // Objects created by an earlier restore are dropped first, and the registry is emptied again at
  // the end, so no object is carried from one restore into the next.
  m_registry.clearCreatedObjects();
  m_mainStorage->setLoading(true);
  m_activeStorage->setLoading(true);
  m_mainStorage->serializeObject(key, root, false);
  if (tool) m_activeStorage->serializeObject("ActiveMenu", *tool, false);
  m_mainStorage->setLoading(false);
  m_activeStorage->setLoading(false);
  m_registry.clearAll();
}

std::string TestSessionDocuments::mainText() const { return printSessionDocument(*m_mainDocument); }

std::string TestSessionDocuments::activeText() const { return printSessionDocument(*m_activeDocument); }

// For example, ids "a7", "b2" and "a7" become 0, 1 and 0. The leading space in the pattern keeps
// names that merely end in "id" from matching.
std::string numberIds(const std::string& text) {
  static const std::string KIdStart = " id=\"";
  std::map<std::string, int> order;
  std::string numbered;
  size_t copied = 0;
  for (size_t start = text.find(KIdStart); start != std::string::npos; start = text.find(KIdStart, copied)) {
    const size_t valueStart = start + KIdStart.size();
    const size_t valueEnd = text.find('"', valueStart);
    // The argument order.size() is evaluated before the insertion, so a new id gets the next free
    // number while a repeated id keeps its first one.
    auto [entry, added] =
        order.try_emplace(text.substr(valueStart, valueEnd - valueStart), static_cast<int>(order.size()));
    numbered.append(text, copied, valueStart - copied);
    numbered += std::to_string(entry->second);
    // Copying resumes at the closing quote, so that quote is kept in the output by the next
    // append.
    copied = valueEnd;
  }
  numbered.append(text, copied, std::string::npos);
  return numbered;
}
