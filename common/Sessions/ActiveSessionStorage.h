// The top-level storage of "active.xml": the active tool and its state.
#pragma once

#include "Sessions/TopSessionStorage.h"

// Keeps the main registrations when it starts, so that objects the tool shares with the editor
// are referred to by id rather than written again.
class ActiveSessionStorage : public TopSessionStorage {
 public:
  using TopSessionStorage::TopSessionStorage;

  void registerObject(void* id, SessionObject* object) override { registry().registerActiveObject(id, object); }
  void registerRefObject(ref_ptr<SessionObject>& object) override { registry().registerActiveRefObject(object); }

 protected:
  void clearRegistrations() override { registry().clearActiveRegistrations(); }
};
