// The patch grid's colour offsets taken over from a neighbour, and the resets of its worst cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CPatchFieldTestApi.h"
#include "SmallImageRun.h"
#include "algotest/algorithms/retouch/CPatchField.h"
#include "algotest/algorithms/retouch/PatchTraits.h"

namespace {

using namespace retouch_test;
using retouch::CPatchField;
using retouch::CPatchFieldTestApi;
using ColourPatch = image::PatchWithColor;
using Traits = retouch::PatchTraits<ColourPatch>;

// A flat photo with a square hole and a colour-patch grid over it, edge patches assigned. On a flat
// photo every patch has the same average colour, so a source found in the tree differs from the
// neighbour's by nothing and only the neighbour's offset shapes the new one.
class ColourGrid : public testing::Test {
 protected:
  ColourGrid() : run(holed()), field(run.params, run.impl) {
    run.params.color_patches = true;
    run.buildMask();
    field.AllocPatchField(20, 20, 39, 39, 4, 4);
    CPatchFieldTestApi::buildTree(field);
    field.AssignEdgePatches();
    field.PrepareInterestArray();
  }
  static ImagePtr holed() {
    ImagePtr image = flatImage(64, 64, {200, 120, 40, 255});
    markBox(*image, 20, 20, 40, 40);
    return image;
  }
  retouch::TPatchRecord<ColourPatch>& cellAt(int x, int y) {
    const CPatchFieldTestApi::Grid grid = CPatchFieldTestApi::grid(field);
    return CPatchFieldTestApi::record(field, (x - grid.x0) / 4, (y - grid.y0) / 4);
  }
  SmallImageRun run;
  CPatchField<ColourPatch> field;
};

struct NeighbourOffsetCase {
  image::DColor neighbour;
  image::DColor expected;
  const char* what;
};

// The neighbour to the right holds a source whose shift by the step reaches into the hole, so the
// cell takes a tree answer and an offset made from the neighbour's.
TEST_F(ColourGrid, ATreeAnswerTakesTheNeighboursOffsetDampedClampedAndAtMostTheDifference) {
  const NeighbourOffsetCase cases[] = {
      {{{40, -10, -20, 7}}, {{0, -10, -20, 7}}, "brightening is limited by the (zero) difference; alpha byte kept"},
      {{{-30, -50, -25, 0}}, {{-28, -42, -24, 0}}, "darkening past -20 damped: (2v - floor(2 ln(-v - 19) + 20.5)) / 3"},
      {{{-120, 100, -100, -3}}, {{-76, 0, -76, -3}}, "clamped to -100..100 before damping"},
  };
  const CPatchFieldTestApi::Grid grid = CPatchFieldTestApi::grid(field);
  const int x = grid.x0 + 12;
  const int y = grid.y0 + 12;
  for (const NeighbourOffsetCase& c : cases) {
    CPatchField<ColourPatch>::Assignment cell{Traits::make(image::TPatch(-1, -1), {}), 2147483647, 0, {}};
    // (22, 16) shifted by the step is (18, 16), whose rows 16..22 and columns 18..24 reach the hole.
    cellAt(x + 4, y).patch = Traits::make(image::TPatch(22, 16), c.neighbour);
    ASSERT_TRUE(field.TryAssignFrom(x, y, 4, 0, cell)) << c.what;
    const ColourPatch assigned = cell.patch;
    EXPECT_NE(Traits::position(assigned), image::TPatch(18, 16)) << "the shifted source is not usable: " << c.what;
    EXPECT_EQ(Traits::color(assigned), c.expected) << c.what;
  }
}

// The search marks for a reset the ten assigned cells with the highest energy; on equal energies
// the earliest leaves first, and a cell equal to the lowest held does not enter.
TEST_F(ColourGrid, ResetsMarkTheTenWorstAssignedCellsEarliestOfEqualsLeavingFirst) {
  struct ResetCase {
    std::vector<int> energies;  // per cell of the list in order; -1: no patch
    std::vector<bool> reset;
    const char* what;
  };
  const ResetCase cases[] = {
      {{5, 9, 9, 1, 7, 9, 3, 8, 9, 2, 6, 4}, {1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1}, "the two lowest stay"},
      {{4, 4, 9, 9, 9, 9, 9, 9, 9, 9, 6}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "the earlier of two equal lowest leaves"},
      {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, "equal to the lowest held: not entered"},
      {{-1, 3, -1, 2}, {0, 1, 0, 1}, "cells without a patch are never reset"},
  };
  const std::vector<retouch::TPatchRecord<ColourPatch>*>& cells = CPatchFieldTestApi::interest(field);
  for (const ResetCase& c : cases) {
    ASSERT_LE(c.energies.size(), cells.size());
    for (retouch::TPatchRecord<ColourPatch>* cell : cells) {
      cell->patch = Traits::make(image::TPatch(-1, -1), {});
      cell->energy = 2147483647;
      cell->reset = false;
    }
    for (size_t i = 0; i < c.energies.size(); ++i) {
      if (c.energies[i] < 0) continue;
      cells[i]->patch = Traits::make(image::TPatch(2, 2), {});
      cells[i]->energy = c.energies[i];
    }
    field.ResetWorstCells();
    for (size_t i = 0; i < cells.size(); ++i) {
      const bool expected = i < c.reset.size() && c.reset[i];
      EXPECT_EQ(cells[i]->reset, expected) << c.what << ", cell " << i;
    }
  }
}

// A reset cell that no neighbour improves is emptied with its side neighbours; without the reset
// it keeps its patch.
TEST_F(ColourGrid, AResetCellThatNothingImprovesIsClearedWithItsNeighbours) {
  CPatchFieldTestApi::setThreshold(field, 0);
  const CPatchFieldTestApi::Grid grid = CPatchFieldTestApi::grid(field);
  const int x = grid.x0 + 12;
  const int y = grid.y0 + 12;
  for (bool reset : {false, true}) {
    // The cell and its four side neighbours hold sources; nothing around can lower an energy of 0.
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{0, 0}, {-4, 0}, {4, 0}, {0, -4}, {0, 4}}) {
      retouch::TPatchRecord<ColourPatch>& cell = cellAt(x + dx, y + dy);
      cell.patch = Traits::make(image::TPatch(4 + dx, 4 + dy), {});
      cell.priority = 200;
      cell.energy = 0;
    }
    cellAt(x, y).reset = reset;
    field.ProcessCell(cellAt(x, y), x, y);
    // The jitter changed the cell's source and its energy; no neighbour beat that.
    EXPECT_EQ(Traits::position(cellAt(x, y).patch).isNone(), reset) << "reset " << reset;
    EXPECT_EQ(Traits::position(cellAt(x - 4, y).patch).isNone(), reset) << "reset " << reset;
    EXPECT_EQ(Traits::position(cellAt(x, y + 4).patch).isNone(), reset) << "reset " << reset;
    EXPECT_EQ(cellAt(x, y).priority == 0, reset) << "reset " << reset;
    EXPECT_FALSE(cellAt(x, y).reset);
  }
}

}  // namespace
