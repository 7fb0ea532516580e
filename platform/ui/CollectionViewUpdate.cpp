// Checking a batch of collection changes against the counts, and following items through it.
#include "platform/ui/CollectionViewUpdate.h"

#include <algorithm>
#include <cstdio>

namespace ui {
namespace {

// A negative value is rejected before the cast, so it cannot wrap round to a huge unsigned index.
bool within(int value, size_t count) { return value >= 0 && size_t(value) < count; }

template <class... Args>
bool failWith(std::string& error, const char* format, Args... args) {
  // snprintf cuts a longer message to 255 characters; the function always returns false so callers
  // can write return failWith(...).
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  error = text;
  return false;
}

// Sorts the places and tells the first one named twice, if any.
std::optional<int> sortAndFindRepeat(std::vector<int>& places) {
  // Sorting puts equal places next to each other, so adjacent_find finds a repeat; the sorted
  // lists are also needed later by binary_search and lower_bound.
  std::sort(places.begin(), places.end());
  auto repeat = std::adjacent_find(places.begin(), places.end());
  return repeat == places.end() ? std::nullopt : std::optional<int>(*repeat);
}

}  // namespace

bool CollectionViewUpdate::resolve(const std::vector<int>& before, const std::vector<int>& after, std::string& error) {
  m_before = before;
  m_after = after;
  // Sections are checked first because checkItems reads the section mapping and freshness that
  // checkSections fills in.
  return checkSections(error) && checkItems(error);
}

bool CollectionViewUpdate::checkSections(std::string& error) {
  const size_t sectionsBefore = m_before.size(), sectionsAfter = m_after.size();
  // gone marks earlier sections that are deleted or moved away; reserved marks later places taken
  // by insertions or move targets.
  std::vector<bool> gone(sectionsBefore, false), reserved(sectionsAfter, false);
  auto leave = [&](int section, const char* what) {
    if (!within(section, sectionsBefore)) return failWith(error, "%s section %d of %zu", what, section, sectionsBefore);
    if (gone[section]) return failWith(error, "section %d deleted or moved twice", section);
    gone[section] = true;
    return true;
  };
  auto arrive = [&](int section, const char* what) {
    if (!within(section, sectionsAfter)) return failWith(error, "%s section %d of %zu", what, section, sectionsAfter);
    if (reserved[section]) return failWith(error, "section %d inserted or moved to twice", section);
    reserved[section] = true;
    return true;
  };
  for (int section : m_deletedSections) {
    if (!leave(section, "deleted")) return false;
  }
  for (const auto& [from, to] : m_movedSections) {
    if (!leave(from, "moved") || !arrive(to, "moved to")) return false;
  }
  for (int section : m_insertedSections) {
    if (!arrive(section, "inserted")) return false;
  }
  // A reloaded section must exist before the batch and must stay put; it is then fresh at the
  // place it keeps.
  for (int section : m_reloadedSections) {
    if (!within(section, sectionsBefore)) return failWith(error, "reloaded section %d of %zu", section, sectionsBefore);
    if (gone[section]) return failWith(error, "section %d reloaded and deleted or moved", section);
  }
  // The earlier sections that stay must fill exactly the later places left free, so moves cancel
  // out. Example: 3 before, 1 deleted and 2 inserted leaves 2 staying; an after count of 4 with 2
  // reserved leaves 2 free.
  const long staying = std::count(gone.begin(), gone.end(), false), free = std::count(reserved.begin(), reserved.end(), false);
  if (staying != free) {
    return failWith(error, "%zu sections after the batch, expected %ld (%zu before, %zu deleted, %zu inserted)", sectionsAfter,
                    long(sectionsBefore) - long(m_deletedSections.size()) + long(m_insertedSections.size()), sectionsBefore,
                    m_deletedSections.size(), m_insertedSections.size());
  }
  m_sectionAfter.assign(sectionsBefore, std::nullopt);
  m_sectionFresh.assign(sectionsAfter, false);
  // Staying sections take the free later places in order. Example: with section 0 deleted and
  // place 0 inserted out of 3, section 1 goes to 1 and section 2 to 2.
  size_t slot = 0;
  for (size_t section = 0; section < sectionsBefore; ++section) {
    if (gone[section]) continue;
    while (reserved[slot]) ++slot;
    m_sectionAfter[section] = int(slot++);
  }
  // Moved sections were marked gone and skipped above, so only their targets give them a place.
  for (const auto& [from, to] : m_movedSections) m_sectionAfter[from] = to;
  for (int section : m_insertedSections) m_sectionFresh[section] = true;
  // The dereference holds because a reloaded section is never gone and so got a slot above.
  for (int section : m_reloadedSections) m_sectionFresh[*m_sectionAfter[section]] = true;
  return true;
}

bool CollectionViewUpdate::checkItems(std::string& error) {
  m_removedItems.assign(m_before.size(), {});
  m_reservedItems.assign(m_after.size(), {});
  // A deleted, moved or reloaded item must exist before the batch in a section that stays and is
  // not reloaded. A reload keeps its place, so it is not counted as removed.
  auto leave = [&](const IndexPath& place, const char* what, bool keepsPlace) {
    if (!within(place.section, m_before.size()) || !within(place.row, size_t(m_before[place.section]))) {
      return failWith(error, "%s item %d of section %d: not there before the batch", what, place.row, place.section);
    }
    const std::optional<int> section = m_sectionAfter[place.section];
    if (!section || m_sectionFresh[*section]) {
      return failWith(error, "%s item %d of section %d, a section deleted or reloaded", what, place.row, place.section);
    }
    if (!keepsPlace) m_removedItems[place.section].push_back(place.row);
    return true;
  };
  // Targets in inserted or reloaded sections are refused, because those sections' items are all
  // made again.
  auto arrive = [&](const IndexPath& place, const char* what) {
    if (!within(place.section, m_after.size()) || !within(place.row, size_t(m_after[place.section]))) {
      return failWith(error, "%s item %d of section %d: not there after the batch", what, place.row, place.section);
    }
    if (m_sectionFresh[place.section]) {
      return failWith(error, "%s item %d of section %d, a section inserted or reloaded", what, place.row, place.section);
    }
    m_reservedItems[place.section].push_back(place.row);
    return true;
  };
  for (const IndexPath& place : m_deletedItems) {
    if (!leave(place, "deleted", false)) return false;
  }
  for (const auto& [from, to] : m_movedItems) {
    if (!leave(from, "moved", false) || !arrive(to, "moved to")) return false;
    // The move target is recorded for newIndexPath, which looks it up before ranking the items
    // that stay.
    m_moveTargets[from] = to;
  }
  for (const IndexPath& place : m_insertedItems) {
    if (!arrive(place, "inserted")) return false;
  }
  for (const IndexPath& place : m_reloadedItems) {
    if (!leave(place, "reloaded", true)) return false;
  }
  // A row named twice among deletions and move sources is refused here, after sorting, rather than
  // as each one arrives.
  for (size_t section = 0; section < m_before.size(); ++section) {
    if (std::optional<int> repeat = sortAndFindRepeat(m_removedItems[section])) {
      return failWith(error, "item %d of section %zu deleted or moved twice", *repeat, section);
    }
  }
  for (size_t section = 0; section < m_after.size(); ++section) {
    if (std::optional<int> repeat = sortAndFindRepeat(m_reservedItems[section])) {
      return failWith(error, "item %d of section %zu inserted or moved to twice", *repeat, section);
    }
  }
  // Because the removed lists are sorted by now, the binary search can find a reload that is also
  // deleted or moved.
  for (const IndexPath& place : m_reloadedItems) {
    const std::vector<int>& removed = m_removedItems[place.section];
    if (std::binary_search(removed.begin(), removed.end(), place.row)) {
      return failWith(error, "item %d of section %d reloaded and deleted or moved", place.row, place.section);
    }
    m_reloaded.push_back(place);
  }
  std::sort(m_reloaded.begin(), m_reloaded.end());
  for (size_t section = 0; section < m_before.size(); ++section) {
    const std::optional<int> target = m_sectionAfter[section];
    // Deleted and fresh sections are skipped: their new counts are free.
    if (!target || m_sectionFresh[*target]) continue;
    // Removed rows are distinct and within range, so the subtraction cannot go below zero.
    // Example: 5 before, 2 deleted and 1 inserted gives 4 expected.
    const size_t expected = m_before[section] - m_removedItems[section].size() + m_reservedItems[*target].size();
    if (size_t(m_after[*target]) != expected) {
      return failWith(error, "section %d: %d items after the batch, expected %zu (%d before, %zu deleted or moved away, %zu inserted or moved in)",
                      *target, m_after[*target], expected, m_before[section], m_removedItems[section].size(),
                      m_reservedItems[*target].size());
    }
  }
  return true;
}

std::optional<IndexPath> CollectionViewUpdate::newIndexPath(const IndexPath& old) const {
  if (!within(old.section, m_before.size()) || !within(old.row, size_t(m_before[old.section]))) return std::nullopt;
  const std::optional<int> section = m_sectionAfter[old.section];
  // Items of a deleted, inserted-over or reloaded section have no later place.
  if (!section || m_sectionFresh[*section]) return std::nullopt;
  if (std::binary_search(m_reloaded.begin(), m_reloaded.end(), old)) return std::nullopt;
  // Moves are checked before the removed list, which also holds their sources.
  if (auto moved = m_moveTargets.find(old); moved != m_moveTargets.end()) return moved->second;
  const std::vector<int>& removed = m_removedItems[old.section];
  auto removedBefore = std::lower_bound(removed.begin(), removed.end(), old.row);
  // A row found in the removed list here was deleted, since moves were handled above.
  if (removedBefore != removed.end() && *removedBefore == old.row) return std::nullopt;
  // Among the items that stay, in order, it takes the free place of its rank.
  int place = old.row - int(removedBefore - removed.begin());
  // The walk goes through reserved places in ascending order, pushing the place past each one at
  // or before it. Example: row 3 with removed {1} has rank 2; reserved {0,2,5} gives 3, then 4,
  // then stops at 5, so the row becomes 4.
  for (int taken : m_reservedItems[*section]) {
    if (taken > place) break;
    ++place;
  }
  return IndexPath{*section, place};
}

}  // namespace ui
