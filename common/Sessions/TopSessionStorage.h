// The common base of the two storages over the "Session" element of a whole session document.
#pragma once

#include "Sessions/SessionStorageImpl.h"

// A top-level storage holds the registry for its document's storages. Each top-level save
// replaces the whole document; the session manager switches it to reading for a restore and
// switches saving off for the duration of an operation.
class TopSessionStorage : public SessionStorageImpl {
 public:
  TopSessionStorage(rapidxml::xml_node<char>* sessionNode, SessionObjectRegistry& registry);

  // With saving switched off, nothing happens and the document keeps what the last save wrote.
  void serializeObject(const std::string& name, SessionObject* object, bool force) override;
  using SessionStorageImpl::serializeObject;
  // A pointer member written at the top (the active tool) replaces the document as well: appended
  // to the last save's, it would name the same object once per save.
  void serializeCompound(const std::string& name, SessionObject* object, basic_creator& creator,
                         bool force) override;
  using SessionStorageImpl::serializeCompound;

  // Empties the document as the start of a top-level write does, under the same conditions: not
  // while saving is off (the next write of the documents would store the emptied one over the good
  // session) and not while the document is being read.
  void clearDocument();

  void setLoading(bool loading) { m_loading = loading; }
  void setSaveEnabled(bool enabled) { m_saveEnabled = enabled; }

 protected:
  SessionObjectRegistry& registry() override { return m_registry; }
  // Forgets the registrations that a new save or read of this document must not see.
  virtual void clearRegistrations() = 0;

 private:
  void resetDocument();

  SessionObjectRegistry& m_registry;
};
