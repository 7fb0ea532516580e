// The storage node over one element of a session document.
#pragma once

#include <string>
#include <vector>

#include "Sessions/SessionObjectRegistry.h"
#include "Sessions/SessionStorage.h"

// Reads or writes the entries of one XML element. Objects are written once per save and referred
// to by id afterwards; registrations travel up the parent chain to the top-level storage of the
// document, which holds the registry.
class SessionStorageImpl : public SessionStorage {
 public:
  // Name and type come from the node's "name" and "type" attributes.
  SessionStorageImpl(SessionStorageImpl* parent, rapidxml::xml_node<char>* node, bool loading, bool saveEnabled);

  SessionStorage* openChild(const std::string& name, const std::string& type) override;
  void closeChild(SessionStorage*& child) override;
  void serializeCompound(const std::string& name, SessionObject& object, basic_creator& creator,
                         bool force) override;
  void serializeCompound(const std::string& name, SessionObject* object, basic_creator& creator,
                         bool force) override;
  void serializeRefObject(const std::string& name, ref_ptr<SessionObject>& object, basic_creator& creator,
                          bool force) override;
  const std::string& getName() const override { return m_name; }
  const std::string& getType() const override { return m_type; }
  void serializeTypedString(const std::string& name, const std::string& type, std::string& value,
                            const std::string& defaultValue) override;
  void serializeBinary(const std::string& name, void* const& data, unsigned long size) override;
  void serializeBinary(const std::string& name, void*& data, unsigned long& size) override;
  void serializeObject(const std::string& name, SessionObject* object, bool force) override;
  void serializeObject(const std::string& name, SessionObject& object, bool force) override;
  bool isLoading() const override { return m_loading; }
  void serializeObjectInternal(const std::string& name, SessionObject* object, rapidxml::xml_node<char>* node,
                               bool shared) override;
  void registerObject(void* id, SessionObject* object) override;
  void registerRefObject(ref_ptr<SessionObject>& object) override;
  std::vector<std::string> getObjectEntryNames() const override;

 protected:
  SessionStorageImpl(SessionStorageImpl* parent, rapidxml::xml_node<char>* node, bool loading, bool saveEnabled,
                     const std::string& name, const std::string& type);
  // The registry of the top-level storage this storage belongs to.
  virtual SessionObjectRegistry& registry();

  rapidxml::xml_node<char>* m_node;
  bool m_loading;
  std::string m_name;
  std::string m_type;
  SessionStorageImpl* m_parent;
  bool m_saveEnabled;

 private:
  rapidxml::xml_node<char>* findObjectElement(const std::string& name, const char* elementName) const;
  // The named object's element with its stored id; null (after logging why) when missing or damaged.
  rapidxml::xml_node<char>* findStoredObject(const std::string& name, const char* elementName,
                                             const char* function, void*& id) const;
  rapidxml::xml_node<char>* findChildElement(const std::string& name) const;
  // Reads an object's element, with its id marked as being read meanwhile.
  void readContent(const std::string& name, SessionObject* object, rapidxml::xml_node<char>* element, void* id);
  rapidxml::xml_node<char>* appendElement(const std::string& name);
  void appendAttribute(rapidxml::xml_node<char>* element, const char* name, const std::string& value);
  // The stored bytes' text and count, checked against each other; false (logged) for a broken entry.
  bool findBinaryText(const std::string& name, const char*& text, unsigned long& size) const;
};
