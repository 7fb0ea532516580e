// The top-level storage of "main.xml": the editor and everything it owns.
#pragma once

#include "Sessions/TopSessionStorage.h"

// Written before the active document and read before it, so that the active document's
// references to shared objects resolve through the main registrations.
class MainSessionStorage : public TopSessionStorage {
 public:
  using TopSessionStorage::TopSessionStorage;

  void registerObject(void* id, SessionObject* object) override { registry().registerMainObject(id, object); }
  void registerRefObject(ref_ptr<SessionObject>& object) override { registry().registerMainRefObject(object); }

 protected:
  void clearRegistrations() override {
    registry().clearMainRegistrations();
    registry().clearActiveRegistrations();
  }
};
