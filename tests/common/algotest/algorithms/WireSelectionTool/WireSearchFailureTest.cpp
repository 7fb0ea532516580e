// Searches that cannot run (no tolerance, a locked filter cache, no threads) end with no wire and a logged error.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int KFailureImageWidth = 300;
constexpr int KFailureImageHeight = 120;
constexpr int KShortLockTimeoutMs = 50;

// A 3-pixel wire across the whole photo along y = 60.5.
std::unique_ptr<SyntheticWirePhoto> wirePhoto() {
  auto photo = std::make_unique<SyntheticWirePhoto>(KFailureImageWidth, KFailureImageHeight);
  photo->drawWire({{-10.0f, 60.5f}, {KFailureImageWidth + 10.0f, 60.5f}}, 3.0f);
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

Outcome search(Front front, const algotest::ImageIndexer<unsigned char>& input,
               algotest::ImageIndexer<unsigned char>& output) {
  switch (front) {
    case Front::Tap: {
      FindWireByTapParameters parameters;
      parameters.setDefaults();
      parameters.m_start_point = {150, 60};
      FindWireByTapAlgorithm().processImage(input, output, parameters);
      return outcomeOf(parameters);
    }
    case Front::TwoPointsContinued: {
      FindWireByTwoPointsParameters parameters;
      parameters.setDefaults();
      parameters.m_start_point = {200, 60};
      parameters.end_point = {100, 60};
      parameters.continue_end = true;
      FindWireByTwoPointsAlgorithm().processImage(input, output, parameters);
      return outcomeOf(parameters);
    }
    case Front::PathContinued: {
      FindWireByPathParameters parameters;
      parameters.setDefaults();
      parameters.user_provided_path = {{100, 61}, {150, 60}, {200, 61}};
      parameters.continue_wire = true;
      FindWireByPathAlgorithm().processImage(input, output, parameters);
      return outcomeOf(parameters);
    }
  }
  return {};
}

Outcome search(Front front, SyntheticWirePhoto& photo) { return search(front, photo.indexer(), photo.indexer()); }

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

class OutputNotRgba : public testing::TestWithParam<Front> {};

// The searches write four bytes per marked or painted pixel: a grey or RGB output would be written
// past its pixels (and past its last row), so it is refused untouched, with the count in the log.
TEST_P(OutputNotRgba, IsRefusedUntouchedWithALoggedError) {
  const std::unique_ptr<SyntheticWirePhoto> photo = wirePhoto();
  for (int channels : {1, 3}) {
    const ref_ptr<algotest::PlainImage<unsigned char>> image(
        new algotest::PlainImage<unsigned char>(KFailureImageWidth, KFailureImageHeight, channels));
    algotest::ImageIndexer<unsigned char> output(image);
    for (int y = 0; y < KFailureImageHeight; ++y) std::fill(output(0, y), output(0, y) + KFailureImageWidth * channels, 77);
    testing::internal::CaptureStderr();
    const Outcome outcome = search(GetParam(), photo->indexer(), output);
    const std::string log = testing::internal::GetCapturedStderr();
    expectNoWire(outcome);
    EXPECT_NE(log.find("the output image has " + std::to_string(channels) + " channels, it must have 4"),
              std::string::npos)
        << log;
    for (int y = 0; y < KFailureImageHeight; ++y) {
      ASSERT_TRUE(std::all_of(output(0, y), output(0, y) + KFailureImageWidth * channels, [](unsigned char v) { return v == 77; }))
          << channels << " channels, row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fronts, OutputNotRgba,
                         testing::Values(Front::Tap, Front::TwoPointsContinued, Front::PathContinued));

// Another thread holds the tap's filter cache past the lookup's time-out, so the lookup of the
// beam search throws (on its worker when there are several). Nothing is marked or removed.
TEST(WireSearchFailure, FilterCacheTimeOutEndsTheTapWithNoWire) {
  const std::unique_ptr<SyntheticWirePhoto> photo = wirePhoto();
  SyntheticWirePhoto output(KFailureImageWidth, KFailureImageHeight);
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
