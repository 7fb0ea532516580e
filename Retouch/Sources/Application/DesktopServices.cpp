// The application delegate's desktop services over the platform layer's desktop entry and SQLite store.
#include "Retouch/Sources/Application/DesktopServices.h"

#include <memory>

#include "platform/AppFolders.h"
#include "platform/DesktopShortcuts.h"
#include "platform/PersistentStore.h"

namespace {

constexpr char KPersistentStoreFileName[] = "Mendora.sqlite";

void installQuickActions(const std::vector<QuickAction>& actions) {
  std::vector<platform::DesktopAction> entries;
  for (const QuickAction& action : actions) entries.push_back({action.type, action.title, action.icon});
  // A failure is logged by the writer; the quick actions are a convenience.
  platform::writeUserDesktopEntry(entries, MENDORA_INSTALL_PREFIX);
}

bool saveContext(std::string& error, std::string& details) {
  platform::StoreError failure;
  const std::unique_ptr<platform::PersistentStore> store = platform::PersistentStore::open(persistentStorePath(), failure);
  if (store && (!store->hasChanges() || store->save(failure))) return true;
  error = failure.message;
  details = failure.info;
  return false;
}

}  // namespace

std::string persistentStorePath() { return platform::documentsFolder() + "/" + KPersistentStoreFileName; }

AppDelegate::Services desktopServices() { return {installQuickActions, saveContext}; }
