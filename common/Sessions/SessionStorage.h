// One node of a session document: the interface through which objects read and write their members.
#pragma once

#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "Sessions/SessionObject.h"
#include "algotest/sysutils/ref_ptr.h"

// A storage either writes or reads for its whole life; the same serialize() code serves both, and
// asks isLoading() where one direction needs work of its own.
class SessionStorage {
 public:
  // A storage for the group entry name; null only when reading and the entry is missing.
  // The caller owns the result and gives it back with closeChild.
  virtual SessionStorage* openChild(const std::string& name, const std::string& type) = 0;
  virtual void closeChild(SessionStorage*& child) = 0;
  virtual void serializeCompound(const std::string& name, SessionObject& object, basic_creator& creator,
                                 bool force) = 0;
  // A pointer member: when reading into a null object, the object is looked up by id or created by type.
  virtual void serializeCompound(const std::string& name, SessionObject* object, basic_creator& creator,
                                 bool force) = 0;
  // A member several owners share through one counted pointer.
  virtual void serializeRefObject(const std::string& name, ref_ptr<SessionObject>& object,
                                  basic_creator& creator, bool force) = 0;
  virtual ~SessionStorage() = default;
  virtual const std::string& getName() const = 0;
  virtual const std::string& getType() const = 0;
  // Reading sets value from the entry, or to defaultValue when the entry is missing.
  virtual void serializeTypedString(const std::string& name, const std::string& type, std::string& value,
                                    const std::string& defaultValue) = 0;
  // The bytes of a fixed buffer of size bytes; reading never writes past it.
  virtual void serializeBinary(const std::string& name, void* const& data, unsigned long size) = 0;
  // The bytes of a buffer from the C allocator; reading may replace the buffer and sets size.
  virtual void serializeBinary(const std::string& name, void*& data, unsigned long& size) = 0;
  // An object member that the caller owns and has already constructed; reading fills it.
  virtual void serializeObject(const std::string& name, SessionObject* object, bool force) = 0;
  virtual void serializeObject(const std::string& name, SessionObject& object, bool force) = 0;
  virtual bool isLoading() const = 0;
  // Writes an object element, or reads an object's content from node.
  virtual void serializeObjectInternal(const std::string& name, SessionObject* object,
                                       rapidxml::xml_node<char>* node, bool shared) = 0;
  virtual void registerObject(void* id, SessionObject* object) = 0;
  virtual void registerRefObject(ref_ptr<SessionObject>& object) = 0;
  // The "name" attributes of the object entries directly in this storage's element, in document
  // order; lets a reader bound the counts a document states by what it holds.
  virtual std::vector<std::string> getObjectEntryNames() const = 0;
};
