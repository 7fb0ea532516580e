// Searches that cannot run (no tolerance, a locked filter cache, no threads) end with no wire and a logged error.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FilterTestApi.h"
#include "FindWireByTapAlgorithmTestApi.h"
#include "SearchTaskThreadsTestApi.h"
#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"
#include "algotest/sysutils/SysUtils.h"
#include "algotest/sysutils/TMutex.h"

namespace FindWires {
namespace {

constexpr int KWidth = 300;
constexpr int KHeight = 120;
constexpr int KShortLockTimeoutMs = 50;

// A 3-pixel wire across the whole photo along y = 60.5.
std::unique_ptr<SyntheticWirePhoto> wirePhoto() {
  auto photo = std::make_unique<SyntheticWirePhoto>(KWidth, KHeight);
  photo->drawWire({{-10.0f, 60.5f}, {KWidth + 10.0f, 60.5f}}, 3.0f);
  return photo;
}

struct Outcome {
  std::vector<vect2<float>> curve;
  std::vector<vect2<float>> prohibited;
  float width;
};

template <class Parameters>
Outcome outcomeOf(const Parameters& parameters) {
  return {parameters.wire_points, parameters.prohibited_points, parameters.wire_width};
}

// The outputs of one front on the photo; each front follows the wire with the beam search.
enum class Front { Tap, TwoPointsContinued, PathContinued };

Outcome search(Front front, SyntheticWirePhoto& photo) {
  switch (front) {
    case Front::Tap: {
      FindWireByTapParameters parameters;
      parameters.setDefaults();
      parameters.m_start_point = {150, 60};
      FindWireByTapAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
      return outcomeOf(parameters);
    }
    case Front::TwoPointsContinued: {
      FindWireByTwoPointsParameters parameters;
      parameters.setDefaults();
      parameters.m_start_point = {200, 60};
      parameters.end_point = {100, 60};
      parameters.continue_end = true;
      FindWireByTwoPointsAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
      return outcomeOf(parameters);
    }
    case Front::PathContinued: {
      FindWireByPathParameters parameters;
      parameters.setDefaults();
      parameters.user_provided_path = {{100, 61}, {150, 60}, {200, 61}};
      parameters.continue_wire = true;
      FindWireByPathAlgorithm().processImage(photo.indexer(), photo.indexer(), parameters);
      return outcomeOf(parameters);
    }
  }
  return {};
}

std::vector<unsigned char> bytesOf(SyntheticWirePhoto& photo) {
  std::vector<unsigned char> bytes;
  for (int y = 0; y < photo.height(); ++y) {
    for (int x = 0; x < photo.width(); ++x) bytes.insert(bytes.end(), photo.indexer()(x, y), photo.indexer()(x, y) + 4);
  }
  return bytes;
}

void expectNoWire(const Outcome& outcome) {
  EXPECT_TRUE(outcome.curve.empty()) << outcome.curve.size() << " points";
  EXPECT_TRUE(outcome.prohibited.empty()) << outcome.prohibited.size() << " points";
  EXPECT_EQ(outcome.width, 0.0f);
}

void expectTheWire(const Outcome& outcome) {
  ASSERT_FALSE(outcome.curve.empty());
  for (const vect2<float>& p : outcome.curve) EXPECT_NEAR(p.y, 61.0f, 1.5f);
  EXPECT_GE(outcome.width, 2.5f);
  EXPECT_LE(outcome.width, 3.5f);
}

class WithoutSearchThreads : public testing::TestWithParam<Front> {};

// Only the first of the search's threads starts. The search ends with no wire and the error in
// the log instead of ending the process on an unjoined thread; the next search works again.
TEST_P(WithoutSearchThreads, SearchEndsWithNoWireAndALoggedError) {
  if (sysutils::getOptimalParallelThreads() < 2) GTEST_SKIP() << "the search runs on the calling thread here";
  const std::unique_ptr<SyntheticWirePhoto> photo = wirePhoto();
  Outcome failed;
  std::string log;
  {
    const SearchTaskThreadsTestApi::ThreadStartsFailAfter failing(1);
    testing::internal::CaptureStderr();
    failed = search(GetParam(), *photo);
    log = testing::internal::GetCapturedStderr();
  }
  expectNoWire(failed);
  EXPECT_NE(log.find("a search thread could not start (error 11"), std::string::npos) << log;
  expectTheWire(search(GetParam(), *photo));
}

INSTANTIATE_TEST_SUITE_P(Fronts, WithoutSearchThreads,
                         testing::Values(Front::Tap, Front::TwoPointsContinued, Front::PathContinued));

// Another thread holds the tap's filter cache past the lookup's time-out, so the lookup of the
// beam search throws (on its worker when there are several). Nothing is marked or removed.
TEST(WireSearchFailure, FilterCacheTimeOutEndsTheTapWithNoWire) {
  const std::unique_ptr<SyntheticWirePhoto> photo = wirePhoto();
  SyntheticWirePhoto output(KWidth, KHeight);
  output.fillSmooth();
  const std::vector<unsigned char> before = bytesOf(output);
  const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
  FilterCache& cache = FindWireByTapAlgorithmTestApi::cache(*algorithm);
  FilterCacheTestApi::setLockTimeout(cache, KShortLockTimeoutMs);
  FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = {150, 60};
  parameters.start_retouch = true;

  std::promise<void> locked;
  std::promise<void> release;
  std::thread holder([&] {
    const sysutils::TSync lock(FilterCacheTestApi::mutex(cache), 1000, __FILE__, __LINE__);
    locked.set_value();
    release.get_future().wait();
  });
  locked.get_future().wait();
  testing::internal::CaptureStderr();
  algorithm->processImage(photo->indexer(), output.indexer(), parameters);
  const std::string log = testing::internal::GetCapturedStderr();
  release.set_value();
  holder.join();

  expectNoWire(outcomeOf(parameters));
  EXPECT_NE(log.find("the filter cache stayed locked past its time-out"), std::string::npos) << log;
  EXPECT_TRUE(bytesOf(output) == before) << "the output was marked or retouched";

  parameters.start_retouch = false;
  algorithm->processImage(photo->indexer(), output.indexer(), parameters);
  expectTheWire(outcomeOf(parameters));
}

// The path's tolerance is finger_radius; one that is not positive is refused instead of aborting.
TEST(WireSearchFailure, PathWithoutAPositiveFingerRadiusIsRefused) {
  const std::unique_ptr<SyntheticWirePhoto> photo = wirePhoto();
  for (int radius : {0, -4}) {
    FindWireByPathParameters parameters;
    parameters.setDefaults();
    parameters.finger_radius = radius;
    parameters.user_provided_path = {{100, 61}, {150, 60}, {200, 61}};
    parameters.wire_width = 7.0f;
    testing::internal::CaptureStderr();
    FindWireByPathAlgorithm().processImage(photo->indexer(), photo->indexer(), parameters);
    const std::string log = testing::internal::GetCapturedStderr();
    expectNoWire(outcomeOf(parameters));
    EXPECT_NE(log.find("finger_radius is " + std::to_string(radius)), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace FindWires
