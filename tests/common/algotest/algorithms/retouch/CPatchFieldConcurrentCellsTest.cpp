// The patch grid's cells as threads that process neighbouring cells at the same time see them.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "CPatchFieldTestApi.h"
#include "CPatchSearchTreeTestApi.h"
#include "SmallImageRun.h"
#include "algotest/algorithms/retouch/CPatchField.h"
#include "algotest/sysutils/Random.h"

namespace {

using namespace retouch_test;
using retouch::CPatchField;
using retouch::CPatchFieldTestApi;

// A cell jitters its source and then lets its neighbours propose theirs; a thread that processes a
// neighbour meanwhile must go on seeing the cell's source from before, not the jittered one: it
// would take the jitter over as a coherent proposal, and neighbours that copy each other's jitter
// at once end as an island of misaligned texture that no later pass undoes.
//
// The cell's two side neighbours hold sources whose shifted copies leave the photo, so each sends
// the cell to the candidate tree, collecting the sources of the cells around it first (diversity
// mode). The left neighbour's tree answer is stored in the tree's cache: once it is there, the cell
// is taking proposals. The test holds a cell that only the right neighbour's collection reads, so
// the cell's processing cannot end while the test looks at the cell.
TEST(PatchFieldConcurrentCells, ANeighbourSeesACellAsItWasUntilItsProcessingEnds) {
  sysutils::seedRandom(5);
  SmallImageRun run(periodicImage(80, 40, 8));
  run.params.gentle_threshold = true;
  run.buildMask();
  CPatchField<image::TPatch> field(run.params, run.impl);
  ASSERT_TRUE(field.AllocPatchField(10, 10, 40, 20, 4, 4));
  const CPatchFieldTestApi::Grid grid = CPatchFieldTestApi::grid(field);
  ASSERT_GE(grid.cols, 9);
  ASSERT_EQ(grid.rows, 7);
  for (int column = 0; column < grid.cols; ++column) {
    for (int row = 0; row < grid.rows; ++row) {
      auto& record = CPatchFieldTestApi::record(field, column, row);
      record.x = grid.x0 + column * 4;
      record.y = grid.y0 + row * 4;
      record.priority = 200;
    }
  }
  CPatchFieldTestApi::buildTree(field);
  CPatchFieldTestApi::setThreshold(field, 0);

  const int column = 4, row = 3;
  auto& cell = CPatchFieldTestApi::record(field, column, row);
  const image::TPatch before(30, 20);
  cell.patch = before;
  cell.energy = 0;
  // Shifted by one step these reach past the right and the left edge of the photo.
  const image::TPatch leftSource(80 - 7, 12);
  CPatchFieldTestApi::record(field, column - 1, row).patch = leftSource;
  CPatchFieldTestApi::record(field, column + 1, row).patch = image::TPatch(0, 12);
  const retouch::CPatchSearchTree& tree = CPatchFieldTestApi::tree(field);
  ASSERT_EQ(retouch::CPatchSearchTreeTestApi::cached(tree, leftSource), -1);

  // Three steps right of the cell: around the right neighbour, beyond the left one's reach.
  retouch::CellLock& held = CPatchFieldTestApi::lock(field, column + 3, row);
  held.lock();
  std::thread worker([&] { field.ProcessCell(cell, cell.x, cell.y); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (retouch::CPatchSearchTreeTestApi::cached(tree, leftSource) == -1 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  const bool takingProposals = retouch::CPatchSearchTreeTestApi::cached(tree, leftSource) != -1;
  image::TPatch seen;
  {
    const std::lock_guard<retouch::CellLock> lock(CPatchFieldTestApi::lock(field, column, row));
    seen = cell.patch;
  }
  held.unlock();
  worker.join();

  ASSERT_TRUE(takingProposals) << "the left neighbour never proposed a tree answer";
  EXPECT_EQ(seen, before) << "seen " << seen.x() << "," << seen.y() << " while the cell was taking proposals";
  // The processing itself moved the cell: the jitter or a proposal took its place at the end.
  EXPECT_NE(cell.patch, before);
}

}  // namespace
