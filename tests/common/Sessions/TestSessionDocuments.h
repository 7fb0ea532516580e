// The pair of session documents with their top-level storages and registry, as the session manager holds them.
#pragma once

#include <memory>
#include <string>

#include "Sessions/ActiveSessionStorage.h"
#include "Sessions/MainSessionStorage.h"
#include "Sessions/SessionObjectRegistry.h"

class TestSessionDocuments {
 public:
  // Two empty documents, writing.
  TestSessionDocuments();
  // Replaces both documents by the given texts and switches the storages to reading; false when a
  // text does not parse.
  bool open(const std::string& mainText, const std::string& activeText);
  // A top-level save: root into "main.xml" under key, then tool into "active.xml" under "ActiveMenu".
  void save(const std::string& key, SessionObject& root, SessionObject* tool = nullptr);
  // A restore in the same order, then the registry is cleared as after a restore.
  void restore(const std::string& key, SessionObject& root, SessionObject* tool = nullptr);

  std::string mainText() const;
  std::string activeText() const;
  MainSessionStorage& mainStorage() { return *m_mainStorage; }
  SessionObjectRegistry& registry() { return m_registry; }

 private:
  SessionObjectRegistry m_registry;
  std::unique_ptr<rapidxml::xml_document<char>> m_mainDocument;
  std::unique_ptr<rapidxml::xml_document<char>> m_activeDocument;
  std::unique_ptr<MainSessionStorage> m_mainStorage;
  std::unique_ptr<ActiveSessionStorage> m_activeStorage;
};

// The text with each id="..." replaced by the order of the id's first appearance.
std::string numberIds(const std::string& text);
