// The process-wide undo and session file store that the engine's user-interface bridge and the screens call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "iOSUtils/UndoDataManager/UndoStore.h"

// Class-level access to the one UndoStore of the process, kept in the application's temporary
// folder (or the one keepStoreIn names) and never destroyed (its writer thread may outlive every
// caller). See UndoStore for what each operation does.
class UndoDataManager {
 public:
  UndoDataManager() = delete;

  // Keeps the store in the folder in place of the application's temporary folder: a program whose
  // processes run side by side keeps each one's sessions and undo files apart. Called before the
  // store is first used; naming another folder once it has been is a broken invariant (the
  // message says so and the process aborts), as its sessions would be left behind unseen.
  static void keepStoreIn(const std::string& folder);

  static int saveData(const void* data, int length) { return store().saveData(data, length); }
  static void* mallocAndLoadDataWidthIndex(int number, int* length) {
    return store().mallocAndLoadDataWidthIndex(number, length);
  }
  static void deleteDataFileWithIndex(int number) { store().deleteDataFileWithIndex(number); }
  static int getLastFileNumber() { return store().getLastFileNumber(); }
  static void setLastFileNumber(int number) { store().setLastFileNumber(number); }

  static void writeSessionDocuments(const std::vector<SessionDocument>& documents) {
    store().writeSessionDocuments(documents);
  }
  static void writeSessionData(const void* data, int size, const std::string& name) {
    store().writeSessionData(data, size, name);
  }
  static char* readAndMallocSessionDataWithName(const std::string& name, int* size) {
    return store().readAndMallocSessionDataWithName(name, size);
  }
  static bool setActiveSession(int id, bool acceleration) { return store().setActiveSession(id, acceleration); }
  static bool setActiveSession(int id) { return store().setActiveSession(id, false); }
  static std::string getSessionDirectory() { return store().getSessionDirectory(); }
  static std::string getSessionsDirectory() { return store().getSessionsDirectory(); }
  static std::vector<int> getAvailableSessionsIds() { return store().getAvailableSessionsIds(); }
  static bool removeSessionDirectory(int id) { return store().removeSessionDirectory(id); }
  static std::string createUniqueSessionFile() { return store().createUniqueSessionFile(); }

  static void setCacheEnabled(bool enabled) { store().setCacheEnabled(enabled); }
  static bool isCacheEnabled() { return store().isCacheEnabled(); }
  static uint64_t totalBytesInBuffer() { return store().totalBytesInBuffer(); }
  static bool flushCache(bool hurry) { return store().flushCache(hurry); }
  static bool flushCache() { return store().flushCache(false); }
  static void accelerateSave() { store().accelerateSave(); }
  static bool hasWriteFailure() { return store().hasWriteFailure(); }

  // The launch clean-up, in the order the application runs it.
  static void removeOldDataFiles() { store().removeOldDataFiles(); }
  static void completeInterruptedSaves() { store().completeInterruptedSaves(); }
  static void removeEmptySessions() { store().removeEmptySessions(); }

 private:
  static UndoStore& store();
};
