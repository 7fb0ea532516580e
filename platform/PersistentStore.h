// The application's object store: an SQLite file opened (or created) at a path, with a context that saves its changes.
//
// API:
//   std::unique_ptr<PersistentStore> PersistentStore::open(path, error);  // null + error on failure
//   store->hasChanges();  store->save(error);
//   StoreError{message, info}: what the application logs as "Unresolved error %@, %@".
//
// The store holds no tables of its own yet; a new file gets Mendora's application id in its header.
#pragma once

#include <memory>
#include <string>

struct sqlite3;

namespace platform {

class PersistentStoreTestApi;

// A failure of the store: a sentence for the log and the details (path, SQLite's code and text).
struct StoreError {
  std::string message;
  std::string info;
};

class PersistentStore {
 public:
  // The SQLite store at path, created when missing. Null, with error filled, when the file cannot
  // be opened or created or is not an SQLite database.
  static std::unique_ptr<PersistentStore> open(const std::string& path, StoreError& error);

  ~PersistentStore();
  PersistentStore(const PersistentStore&) = delete;
  PersistentStore& operator=(const PersistentStore&) = delete;

  // Whether changes wait to be saved (a write transaction is open on the store).
  bool hasChanges() const;
  // Commits the waiting changes; true when there were none. False, with error filled, when the
  // store refuses them: the changes then still wait, and a later save may succeed.
  bool save(StoreError& error);

  const std::string& path() const { return m_path; }

 private:
  friend class PersistentStoreTestApi;
  PersistentStore(std::string path, sqlite3* database);

  std::string m_path;
  sqlite3* m_database;
};

}  // namespace platform
