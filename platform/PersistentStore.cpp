// Opening, marking and committing the SQLite store.
#include "platform/PersistentStore.h"

#include <sqlite3.h>

namespace platform {
namespace {

// "Mnd1" in the database header's application id, written when the store is created.
constexpr int KApplicationId = 0x4d6e6431;

// With a handle, SQLite's message for the last failure on that connection is used. Without one,
// the generic text for the code is used. The info then joins the path, the code and that text.
StoreError sqliteError(const std::string& message, const std::string& path, sqlite3* database, int code) {
  const char* text = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
  return {message, "path " + path + ", SQLite error " + std::to_string(code) + ": " + text};
}

// Reads the header's application id; SQLITE_OK, or the code of the failure (a file that is not a
// database fails here).
int readApplicationId(sqlite3* database, int& id) {
  // Preparing and stepping share one code. A row means the id was read and is mapped to SQLITE_OK,
  // and any other result is returned as the failure. Finalizing runs on every path.
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(database, "PRAGMA application_id", -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    id = sqlite3_column_int(statement, 0);
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return code;
}

}  // namespace

std::unique_ptr<PersistentStore> PersistentStore::open(const std::string& path, StoreError& error) {
  sqlite3* database = nullptr;
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before null
  // is returned.
  const int code = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    error = sqliteError("The persistent store could not be opened", path, database, code);
    sqlite3_close(database);
    return nullptr;
  }
  int id = 0;
  int failure = readApplicationId(database, id);
  // An id of 0 marks a new or unmarked file, which is stamped with KApplicationId. A file carrying
  // some other id is accepted as it is.
  if (failure == SQLITE_OK && id == 0) {
    const std::string mark = "PRAGMA application_id = " + std::to_string(KApplicationId);
    failure = sqlite3_exec(database, mark.c_str(), nullptr, nullptr, nullptr);
  }
  if (failure == SQLITE_OK) return std::unique_ptr<PersistentStore>(new PersistentStore(path, database));
  error = sqliteError("The persistent store could not be opened", path, database, failure);
  sqlite3_close(database);
  return nullptr;
}

PersistentStore::PersistentStore(std::string path, sqlite3* database) : m_path(std::move(path)), m_database(database) {}

PersistentStore::~PersistentStore() { sqlite3_close(m_database); }

// Autocommit is off only while an explicit transaction is open, so the store has changes exactly
// while one waits.
bool PersistentStore::hasChanges() const { return sqlite3_get_autocommit(m_database) == 0; }

bool PersistentStore::save(StoreError& error) {
  // COMMIT with no open transaction would fail, so that case reports success without calling
  // SQLite.
  if (!hasChanges()) return true;
  const int code = sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return true;
  error = sqliteError("The changes could not be saved", m_path, m_database, code);
  return false;
}

}  // namespace platform
