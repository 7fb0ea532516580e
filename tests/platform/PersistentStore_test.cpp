// The persistent store: created once and reopened, refused with a message and details when the
// file is no database or cannot be made, and changes saved or kept waiting when the save fails.
#include "platform/PersistentStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "tests/support/TemporaryFolder.h"

namespace platform {

// Lets tests reach the store's own SQLite handle, its m_database, so they can run SQL that the
// store's interface does not offer.
class PersistentStoreTestApi {
 public:
  static sqlite3* database(PersistentStore& store) { return store.m_database; }
};

}  // namespace platform

namespace {

using platform::PersistentStore;
using platform::StoreError;

// Runs one or more semicolon-separated statements with no row callback and returns SQLite's result
// code: SQLITE_OK on success, another code such as 5 for a locked file.
int execute(sqlite3* database, const char* sql) { return sqlite3_exec(database, sql, nullptr, nullptr, nullptr); }

TEST(PersistentStore, IsCreatedAsAnEmptyDatabaseAndOpensAgain) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("Mendora.sqlite");
  StoreError error;
  {
    auto store = PersistentStore::open(path, error);
    ASSERT_NE(store, nullptr) << error.message << ", " << error.info;
    EXPECT_FALSE(store->hasChanges());
    EXPECT_TRUE(store->save(error));
  }
  // A SQLite database file begins with this 16-byte header, whose last byte is a NUL. The string
  // is therefore built with an explicit length of 16.
  EXPECT_EQ(testsupport::readFileText(path).substr(0, 16), std::string("SQLite format 3\0", 16));
  auto reopened = PersistentStore::open(path, error);
  ASSERT_NE(reopened, nullptr) << error.info;
  EXPECT_EQ(reopened->path(), path);
  sqlite3_stmt* statement = nullptr;
  // sqlite_schema lists every table, index, view and trigger. A count of zero shows that opening
  // created no schema of its own.
  ASSERT_EQ(sqlite3_prepare_v2(platform::PersistentStoreTestApi::database(*reopened),
                               "SELECT count(*) FROM sqlite_schema", -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 0) << "no tables";
  sqlite3_finalize(statement);
}

TEST(PersistentStore, AFileThatCannotBeAStoreIsAnErrorWithItsDetails) {
  testsupport::TemporaryFolder folder;
  const std::string notADatabase = folder.file("Mendora.sqlite");
  // 4096 bytes of 'x' carry no SQLite header, so opening must fail. The check after the loop shows
  // the failed open left the file unchanged.
  std::ofstream(notADatabase) << std::string(4096, 'x');
  // Its parent folder does not exist, so the database file cannot be created there.
  const std::string unreachable = folder.file("missing/Mendora.sqlite");
  for (const std::string& path : {notADatabase, unreachable}) {
    StoreError error;
    EXPECT_EQ(PersistentStore::open(path, error), nullptr) << path;
    EXPECT_EQ(error.message, "The persistent store could not be opened");
    EXPECT_NE(error.info.find("path " + path + ", SQLite error "), std::string::npos) << error.info;
  }
  EXPECT_EQ(testsupport::readFileText(notADatabase), std::string(4096, 'x')) << "left as it was";
}

TEST(PersistentStore, ChangesWaitUntilASaveCommitsThem) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("Mendora.sqlite");
  StoreError error;
  auto store = PersistentStore::open(path, error);
  ASSERT_NE(store, nullptr);
  sqlite3* database = platform::PersistentStoreTestApi::database(*store);
  // BEGIN leaves the transaction open without a commit. hasChanges must report it until a save
  // commits it.
  ASSERT_EQ(execute(database, "BEGIN; CREATE TABLE note (text); INSERT INTO note VALUES ('kept')"), SQLITE_OK);
  EXPECT_TRUE(store->hasChanges());

  // A reader in the middle of a transaction keeps the commit from taking the file.
  sqlite3* reader = nullptr;
  // A second, independent connection to the same file.
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  // Reading inside an open transaction keeps a shared lock on the file. The store's commit then
  // cannot take the exclusive lock and fails with SQLITE_BUSY, code 5.
  ASSERT_EQ(execute(reader, "BEGIN; SELECT count(*) FROM sqlite_schema"), SQLITE_OK);
  EXPECT_FALSE(store->save(error));
  EXPECT_EQ(error.message, "The changes could not be saved");
  EXPECT_NE(error.info.find("SQLite error 5: database is locked"), std::string::npos) << error.info;
  // The failed save leaves the store's transaction open, so the same changes can still be saved
  // later.
  EXPECT_TRUE(store->hasChanges());

  // Ending the reader's transaction releases its lock, so the retried save can commit.
  ASSERT_EQ(execute(reader, "COMMIT"), SQLITE_OK);
  EXPECT_TRUE(store->save(error)) << error.info;
  EXPECT_FALSE(store->hasChanges());
  sqlite3_stmt* statement = nullptr;
  // Reading through the other connection shows that the commit reached the file itself.
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT text FROM note", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "kept");
  sqlite3_finalize(statement);
  sqlite3_close(reader);
}

}  // namespace
