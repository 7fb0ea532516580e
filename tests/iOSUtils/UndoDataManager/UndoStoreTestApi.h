// Test-only access to the undo store: a stand-in for a crash in the middle of a document commit, and
// a known sequence of unique file names.
#pragma once

#include "iOSUtils/UndoDataManager/UndoStore.h"

class UndoStoreTestApi {
 public:
  // Later commits stop once their save is decided, before the documents take their names, as if
  // the process had been killed there.
  static void stopCommitsBeforeFinalStep(UndoStore& store) { store.m_stopCommitBeforeRename = true; }
  // Makes the names of unique session files a sequence the test can draw twice.
  static void seedNameGenerator(UndoStore& store, unsigned seed) { store.m_nameGenerator.seed(seed); }
};
