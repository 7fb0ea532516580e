// The patch grid: its placement, the onion-peel priorities, the search and its exported records.
#include "algotest/algorithms/retouch/CPatchField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "CPatchFieldTestApi.h"
#include "algotest/algorithms/retouch/PatchTraits.h"
#include "SmallImageRun.h"
#include "algotest/sysutils/Random.h"

namespace {

using namespace retouch_test;
using retouch::CPatchField;
using retouch::CPatchFieldTestApi;
using Grid = CPatchFieldTestApi::Grid;

struct AllocCase {
  const char* name;
  int width, height;
  int minX, minY, maxX, maxY;
  bool allocated;
  Grid expected;
};

void PrintTo(const AllocCase& c, std::ostream* out) { *out << c.name; }

class AllocPatchField : public testing::TestWithParam<AllocCase> {};

TEST_P(AllocPatchField, PlacesTheGridAroundTheHole) {
  const AllocCase& c = GetParam();
  SmallImageRun run(flatImage(c.width, c.height, {0, 0, 0, 255}));
  CPatchField<image::TPatch> field(run.params, run.impl);
  ASSERT_EQ(field.AllocPatchField(c.minX, c.minY, c.maxX, c.maxY, 4, 4), c.allocated);
  if (c.allocated) {
    EXPECT_EQ(CPatchFieldTestApi::grid(field), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllocPatchField,
    testing::Values(AllocCase{"Inside", 200, 150, 50, 40, 60, 45, true, {40, 30, 64, 46, 7, 5}},
                    // w - 7 = 59: the last column is moved onto it.
                    AllocCase{"ShiftedFromTheRightEdge", 66, 150, 50, 40, 60, 45, true, {39, 30, 59, 46, 6, 5}},
                    AllocCase{"AtTheTopLeftCorner", 100, 100, 0, 0, 3, 3, true, {0, 0, 4, 4, 2, 2}},
                    AllocCase{"TooNarrowForTwoColumns", 7, 20, 1, 1, 2, 2, false, {}}),
    [](const testing::TestParamInfo<AllocCase>& info) { return std::string(info.param.name); });

// A grid whose cell (1, 1) gets its priority from its four side neighbours; all others are 0.
class Priority : public testing::TestWithParam<bool> {
 protected:
  Priority() : run(flatImage(40, 40, {0, 0, 0, 255})), field(run.params, run.impl) {
    run.params.gentle_threshold = GetParam();
    field.AllocPatchField(10, 10, 16, 16, 4, 4);
    const Grid grid = CPatchFieldTestApi::grid(field);
    for (int column = 0; column < grid.cols; ++column)
      for (int row = 0; row < grid.rows; ++row) {
        auto& record = CPatchFieldTestApi::record(field, column, row);
        record.x = grid.x0 + column * 4;
        record.y = grid.y0 + row * 4;
      }
  }
  int centreWith(int left, int right, int above, int below) {
    CPatchFieldTestApi::record(field, 0, 1).priority = static_cast<unsigned char>(left);
    CPatchFieldTestApi::record(field, 2, 1).priority = static_cast<unsigned char>(right);
    CPatchFieldTestApi::record(field, 1, 0).priority = static_cast<unsigned char>(above);
    CPatchFieldTestApi::record(field, 1, 2).priority = static_cast<unsigned char>(below);
    const auto& centre = CPatchFieldTestApi::record(field, 1, 1);
    return field.GetPriority(centre.x, centre.y);
  }
  SmallImageRun run;
  CPatchField<image::TPatch> field;
};

TEST_P(Priority, FollowsTheOnionPeelLevels) {
  const bool gentle = GetParam();
  EXPECT_EQ(centreWith(255, 0, 255, 0), 254);
  EXPECT_EQ(centreWith(0, 0, 255, 0), gentle ? 253 : 252);
  EXPECT_EQ(centreWith(2, 0, 0, 0), 0);
  EXPECT_EQ(centreWith(100, 200, 50, 0), gentle ? 199 : 99);
}

INSTANTIATE_TEST_SUITE_P(Modes, Priority, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "Gentle" : "Normal");
});

// Counts cancel checks and answers true from the given check on.
class CancelAfter : public retouch::AlgorithmController {
 public:
  explicit CancelAfter(int checks) : m_checks(checks) {}
  bool shouldTerminate() override { return m_seen++ >= m_checks; }
  void notifyProgress(float p) override { progress.push_back(p); }
  std::vector<float> progress;

 private:
  int m_checks;
  int m_seen = 0;
};

template <class T>
retouch::PatchRenderField solve(SmallImageRun& run) {
  run.buildMask();
  CPatchField<T> field(run.params, run.impl);
  field.Solve();
  for (const auto* cell : CPatchFieldTestApi::interest(field))
    EXPECT_FALSE(retouch::PatchTraits<T>::position(cell->patch).isNone()) << "cell " << cell->x << "," << cell->y;
  retouch::PatchRenderField result;
  field.GetPatchRenderField(result);
  return result;
}

TEST(PatchFieldSolve, EveryCellToFillGetsAPatchAndTheRecordsCoverTheGrid) {
  const ImagePtr image = periodicImage(90, 70, 9);
  markBox(*image, 35, 25, 50, 40);
  SmallImageRun run(image);
  CancelAfter never(1000);
  run.params.termination = &never;
  const retouch::PatchRenderField field = solve<image::TPatch>(run);
  EXPECT_EQ(field.split_count, 0);
  EXPECT_EQ(field.small_width, 90);
  EXPECT_EQ(field.small_height, 70);
  EXPECT_EQ(field.rect, (algotest::ImageRect{25, 15, 29, 29}));
  // Every cell to fill (those whose target patch reaches the hole) is drawn.
  int fillRecords = 0;
  for (const retouch::PatchRenderRecord& r : field.records) {
    if (r.target_x + 7 > 35 && r.target_x < 50 && r.target_y + 7 > 25 && r.target_y < 40) ++fillRecords;
    EXPECT_EQ(r.color, image::DColor{});
  }
  EXPECT_EQ(fillRecords, 36);
  // Progress: tree built, edge patches, then the iterations within 0.15..0.85.
  ASSERT_GE(never.progress.size(), 3u);
  EXPECT_FLOAT_EQ(never.progress[0], 0.10f);
  EXPECT_FLOAT_EQ(never.progress[1], 0.15f);
  for (size_t i = 2; i < never.progress.size(); ++i) {
    EXPECT_GE(never.progress[i], 0.15f);
    EXPECT_LE(never.progress[i], 0.85f);
  }
}

TEST(PatchFieldSolve, ColourPatchesCarryOffsetsAcrossABrightnessStep) {
  // Left half dark, right half bright, the same texture: a hole in the bright half is filled
  // partly from dark sources with a brightening offset or from bright ones without.
  const ImagePtr image = makeImage(90, 60, [](int x, int y) {
    const int t = (x * 13 + y * 7) % 20;
    return x < 45 ? Rgba{60 + t, 50 + t, 40 + t, 255} : Rgba{160 + t, 150 + t, 140 + t, 255};
  });
  markBox(*image, 60, 20, 75, 35);
  SmallImageRun run(image);
  run.params.color_patches = true;
  const retouch::PatchRenderField field = solve<image::PatchWithColor>(run);
  EXPECT_FALSE(field.records.empty());
}

TEST(PatchFieldSolve, ACancelBeforeTheFirstIterationKeepsTheFirstPass) {
  const ImagePtr image = periodicImage(90, 70, 9);
  markBox(*image, 35, 25, 50, 40);
  SmallImageRun run(image);
  CancelAfter atOnce(0);
  run.params.termination = &atOnce;
  run.buildMask();
  CPatchField<image::TPatch> field(run.params, run.impl);
  field.Solve();
  retouch::PatchRenderField result;
  field.GetPatchRenderField(result);
  EXPECT_FALSE(result.records.empty());
  // Only the set-up progress was reported.
  EXPECT_EQ(atOnce.progress, (std::vector<float>{0.10f, 0.15f}));
}

TEST(PatchFieldSolve, NothingToFillGivesNoRecordsAndAWholeImageRectangle) {
  SmallImageRun run(periodicImage(40, 30, 8));
  const retouch::PatchRenderField field = solve<image::TPatch>(run);
  EXPECT_TRUE(field.records.empty());
  EXPECT_EQ(field.split_count, 0);
  EXPECT_LE(field.rect.x, 0);
  EXPECT_GE(field.rect.x + field.rect.width, 40);
  EXPECT_GE(field.rect.y + field.rect.height, 30);
}

TEST(PatchFieldSolve, SplitLineRecordsComeFirstAndAreCounted) {
  const ImagePtr image = periodicImage(100, 80, 10);
  markBox(*image, 30, 30, 70, 50);
  SmallImageRun run(image);
  run.params.use_line_split = true;
  // The hole is split along y = 40; each line point takes its source 30 pixels higher.
  for (int x = 30; x <= 70; x += 4) run.params.split_pairs.push_back({{float(x), 5.0f}, {float(x), 37.0f}});
  run.params.split_colors.assign(run.params.split_pairs.size(), image::DColor{});
  const retouch::PatchRenderField field = solve<image::TPatch>(run);
  ASSERT_GT(field.split_count, 0);
  for (int i = 0; i < field.split_count; ++i) {
    const retouch::PatchRenderRecord& r = field.records[static_cast<size_t>(i)];
    EXPECT_NEAR(r.target_y + 3, 40, 2.5f) << i;
    EXPECT_FLOAT_EQ(r.source_y, r.target_y - 32) << i;
  }
}

TEST(PatchFieldResetWorstCells, MarksTheTenHighestEnergies) {
  const ImagePtr image = periodicImage(120, 40, 10);
  markBox(*image, 20, 10, 100, 30);
  SmallImageRun run(image);
  run.buildMask();
  CPatchField<image::TPatch> field(run.params, run.impl);
  field.Solve();
  const auto& cells = CPatchFieldTestApi::interest(field);
  ASSERT_GT(cells.size(), 20u);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i]->patch = image::TPatch(0, 0);
    cells[i]->reset = false;
    // Energies 0, 1, 2, 3, 0, 1, ... with the cells 12 and 13 above all others.
    cells[i]->energy = static_cast<int32_t>(i % 4);
  }
  cells[12]->energy = 100;
  cells[13]->energy = 100;
  field.ResetWorstCells();
  std::vector<size_t> marked;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i]->reset) marked.push_back(i);
  // Both high cells, then the first eight cells of energy 3: a later equal energy does not enter,
  // and the lowest held leave first.
  std::vector<size_t> expected{12, 13};
  for (size_t i = 3; expected.size() < 10; i += 4) expected.push_back(i);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(marked, expected);
}

// A one-pixel hole: every cell to fill has two known side neighbours, so the first pass assigns
// them all. Progress then stays at 0.85 (no gaps to count down), and the passes stop three
// iterations after the first that left nothing unassigned.
TEST(PatchFieldSolve, AFirstPassThatFillsEverythingReportsTheEndOfTheSearchAndStopsAfterThreeMore) {
  const ImagePtr image = periodicImage(60, 50, 9);
  markBox(*image, 30, 25, 31, 26);
  SmallImageRun run(image);
  CancelAfter never(1000);
  run.params.termination = &never;
  solve<image::TPatch>(run);
  EXPECT_EQ(never.progress, (std::vector<float>{0.10f, 0.15f, 0.85f, 0.85f, 0.85f, 0.85f}));
}

// A cell with neighbours on every side whose sources are not coherent with the candidate.
class PatchFieldEnergy : public testing::Test {
 protected:
  PatchFieldEnergy() : run(noiseImage(60, 60, 11)), field(run.params, run.impl) {
    run.buildMask();
    field.AllocPatchField(20, 20, 32, 32, 4, 4);
    const Grid grid = CPatchFieldTestApi::grid(field);
    for (int column = 0; column < grid.cols; ++column) {
      for (int row = 0; row < grid.rows; ++row) {
        auto& record = CPatchFieldTestApi::record(field, column, row);
        record.x = grid.x0 + column * 4;
        record.y = grid.y0 + row * 4;
        record.patch = image::TPatch();
        record.priority = 0;
      }
    }
  }
  // Gives the neighbour at (dx, dy) cells from the centre cell (2, 2) a source and a priority.
  void setNeighbour(int dx, int dy, image::TPatch source, int priority) {
    auto& record = CPatchFieldTestApi::record(field, 2 + dx, 2 + dy);
    record.patch = source;
    record.priority = static_cast<unsigned char>(priority);
  }
  int32_t energyOf(image::TPatch candidate) {
    const auto& centre = CPatchFieldTestApi::record(field, 2, 2);
    return field.GetEnergy(centre.x, centre.y, candidate, retouch::KNoEnergy);
  }
  SmallImageRun run;
  CPatchField<image::TPatch> field;
};

// Each neighbour adds its overlap's colour difference times its own priority; a diagonal
// neighbour's small corner overlap counts three times, a side neighbour's once.
TEST_F(PatchFieldEnergy, NeighboursAddTheirOverlapScaledByPriorityAndDiagonalWeight) {
  const image::TPatch candidate(10, 40);
  const image::TPatch far(44, 8);
  setNeighbour(1, 0, far, 1);
  const int32_t side = energyOf(candidate);
  ASSERT_GT(side, 0);
  setNeighbour(1, 0, far, 7);
  EXPECT_EQ(energyOf(candidate), 7 * side);
  setNeighbour(1, 0, image::TPatch(), 0);

  setNeighbour(1, 1, far, 1);
  const int32_t diagonal = energyOf(candidate);
  const auto& centre = CPatchFieldTestApi::record(field, 2, 2);
  const int32_t overlap = run.impl.getZoneColorDistanceWithColor(candidate.x() + 4, candidate.y() + 4, {}, far.x(),
                                                                 far.y(), {}, 3, 3);
  EXPECT_EQ(diagonal, 3 * overlap) << "at " << centre.x << "," << centre.y;
  setNeighbour(1, 0, far, 1);
  EXPECT_EQ(energyOf(candidate), side + diagonal);
  // A neighbour whose source continues the candidate's agrees with it by construction.
  setNeighbour(1, 0, image::TPatch(candidate.x() + 4, candidate.y()), 9);
  EXPECT_EQ(energyOf(candidate), diagonal);
}

// An admitted cell first moves its source one pixel: right for even draws and left for odd ones,
// and up except for the two smallest draws, kept inside the image.
TEST_F(PatchFieldEnergy, AnAdmittedCellJittersItsSourceByOnePixel) {
  struct JitterCase {
    image::TPatch from;
    uint64_t seed;
  };
  bool sawEven = false, sawOdd = false;
  for (const JitterCase& c : {JitterCase{{20, 30}, 1}, JitterCase{{20, 30}, 2}, JitterCase{{20, 30}, 3},
                              JitterCase{{20, 30}, 4}, JitterCase{{52, 0}, 5}, JitterCase{{52, 0}, 6},
                              JitterCase{{0, 52}, 7}, JitterCase{{0, 52}, 8}}) {
    auto& centre = CPatchFieldTestApi::record(field, 2, 2);
    centre.patch = c.from;
    centre.reset = false;
    CPatchFieldTestApi::setThreshold(field, 0);
    sysutils::seedRandom(c.seed);
    const int r = sysutils::random();
    sysutils::seedRandom(c.seed);
    field.ProcessCell(centre, centre.x, centre.y);
    (r % 2 == 0 ? sawEven : sawOdd) = true;
    const int x = std::min(std::max(r % 2 == 0 ? c.from.x() + 1 : c.from.x() - 1, 0), 60 - 8);
    const int y = std::min(std::max(r <= 1 ? c.from.y() + 1 : c.from.y() - 1, 0), 60 - 8);
    EXPECT_EQ(centre.patch, image::TPatch(x, y)) << "from " << c.from.x() << "," << c.from.y() << " draw " << r;
  }
  EXPECT_TRUE(sawEven && sawOdd);
}

}  // namespace
