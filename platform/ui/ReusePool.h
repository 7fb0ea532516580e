// Cells that left the screen, kept under their reuse identifiers until a list hands them out again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// For any cell view with reuseIdentifier() and prepareForReuse(): the table's and the
// collection's share it.
template <class Cell>
class ReusePool {
 public:
  // Takes a cell out of the superview that shows it and keeps it.
  void recycle(Cell& shown) { add(std::unique_ptr<Cell>(static_cast<Cell*>(shown.removeFromSuperview().release()))); }

  void add(std::unique_ptr<Cell> cell) {
    const std::string identifier = cell->reuseIdentifier();
    m_cells[identifier].push_back(std::move(cell));
  }

  // The cell kept last under the identifier, prepared for reuse; null when none waits.
  std::unique_ptr<Cell> dequeue(const std::string& identifier) {
    auto pool = m_cells.find(identifier);
    if (pool == m_cells.end() || pool->second.empty()) return nullptr;
    std::unique_ptr<Cell> cell = std::move(pool->second.back());
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
  }

 private:
  std::map<std::string, std::vector<std::unique_ptr<Cell>>> m_cells;
};

}  // namespace ui
