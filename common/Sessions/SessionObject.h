// The base of everything stored in a session document, and the hook that sets a pointer member on reading.
#pragma once

#include <functional>
#include <string>

class SessionStorage;

// A persistent engine object: one serialize() reads or writes its members, in the same order in
// both directions, through the storage it is given.
class SessionObject {
 public:
  virtual ~SessionObject() = default;
  // The key under which the class's creator is registered with the serialisation factory.
  virtual const std::string& typeName() const = 0;
  virtual void serialize(SessionStorage* storage) = 0;
  // The object's identity in the session registry; an adaptor answers the object it wraps.
  virtual SessionObject* getSessionObject() { return this; }
};

// Reading hands the object found or created for a pointer member to its creator, so that the
// member is set before the object's own content is read.
class basic_creator {
 public:
  virtual ~basic_creator() = default;
  // False when the object does not fit the member (a document that names the wrong type);
  // the member is then left as it was.
  virtual bool assign(SessionObject* object) = 0;
  // Whether the member deletes what it holds. An object has one owning member: reading refuses to
  // hand an object to a second owner, which would delete it twice.
  virtual bool ownsObject() const { return true; }
  // For a member that does not own its object: empties the member when called, also after the
  // creator is gone. Reading frees an object no owner claimed and empties its borrowers first.
  virtual std::function<void()> emptier() { return nullptr; }
  // Whether an owning member may also hold object although another member owns it: it then refers
  // to it, and the holder of both members keeps it from deleting the object.
  virtual bool mayShare(SessionObject*) const { return false; }
};
