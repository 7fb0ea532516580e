// One batch of changes to a collection's sections and items, and where each earlier item went.
#pragma once

#include "platform/ui/IndexPath.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// Deletions, reloads and the sources of moves name places before the batch; insertions and the
// targets of moves name places after it. Items that are neither deleted, moved nor inserted keep
// their order and fill the places the insertions and move targets leave free. A reloaded section
// or item is deleted and inserted at once: its cells are made again. resolve() checks the batch
// against the counts before and after it; then newIndexPath() follows any earlier item.
class CollectionViewUpdate {
 public:
  void deleteSection(int section) { m_deletedSections.push_back(section); }
  void insertSection(int section) { m_insertedSections.push_back(section); }
  void reloadSection(int section) { m_reloadedSections.push_back(section); }
  void moveSection(int from, int to) { m_movedSections.emplace_back(from, to); }
  void deleteItem(const IndexPath& indexPath) { m_deletedItems.push_back(indexPath); }
  void insertItem(const IndexPath& indexPath) { m_insertedItems.push_back(indexPath); }
  void reloadItem(const IndexPath& indexPath) { m_reloadedItems.push_back(indexPath); }
  void moveItem(const IndexPath& from, const IndexPath& to) { m_movedItems.emplace_back(from, to); }

  // Whether the batch turns the item counts per section before into those after; the reason when
  // it cannot (a place out of range, a place named twice, a count that does not add up).
  bool resolve(const std::vector<int>& before, const std::vector<int>& after, std::string& error);
  // The place after the batch of the item at an earlier place; null when it was deleted or
  // reloaded, with its section or by itself. Only after a successful resolve().
  std::optional<IndexPath> newIndexPath(const IndexPath& old) const;

 private:
  bool checkSections(std::string& error);
  bool checkItems(std::string& error);

  std::vector<int> m_deletedSections, m_insertedSections, m_reloadedSections;
  std::vector<std::pair<int, int>> m_movedSections;
  std::vector<IndexPath> m_deletedItems, m_insertedItems, m_reloadedItems;
  std::vector<std::pair<IndexPath, IndexPath>> m_movedItems;

  // Filled by resolve().
  std::vector<int> m_before, m_after;
  std::vector<std::optional<int>> m_sectionAfter;  // per earlier section
  std::vector<bool> m_sectionFresh;                // per later section: inserted or reloaded
  std::vector<std::vector<int>> m_removedItems;     // per earlier section, sorted: deleted or moved away
  std::vector<std::vector<int>> m_reservedItems;    // per later section, sorted: inserted or moved in
  std::map<IndexPath, IndexPath> m_moveTargets;
  std::vector<IndexPath> m_reloaded;                // sorted
};

}  // namespace ui
