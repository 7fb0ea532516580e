// The generic entry of image-to-image algorithms.
#include "algotest/algotest/ImageToImageAlgorithm.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ImageIndexerTestApi.h"
#include "algotest/algotest/PlainImage.h"

namespace algotest {
namespace {

// How many indexers share the tables (the counted reference the test api hands out not included).
int tableHolders(const ImageIndexer<unsigned char>& indexer) {
  // Checks that the generic image-to-image entry runs InvertAlgorithm's typed processImage on
  // counted copies of the caller's indexers, and that it drops those copies both on return and
  // when the run throws. It also checks that a wrong output pixel type or a read-only output ends
  // the process. The fixture fills a 3 x 2 one-channel input with 10 * y + x and wraps both images
  // in indexers. Each test calls through GenericImageIndexer, and tableHolders compares the
  // input's table share count during and after the run.
  return ImageIndexerTestApi::tables(indexer).useCount() - 1;
}

class InvertParameters : public AlgoParameters {
 public:
  const char* getName() const override { return "InvertParameters"; }
  void registerParameters() override { addParameter(fail)->define("fail", false, true, false, "throw instead"); }
  bool fail = false;
};

// Inverts the first channel of every pixel; records how many holders share the tables meanwhile.
class InvertAlgorithm : public ImageToImageAlgorithm<unsigned char, unsigned char, InvertParameters> {
 public:
  std::string getName() const override { return "Invert"; }
  std::string getDescription() const override { return "inverts the first channel"; }
  AlgoParameters* createParameters() override { return new InvertParameters; }
  using ImageToImageAlgorithm::processImage;
  void processImage(const ImageIndexer<unsigned char>& input, ImageIndexer<unsigned char>& output,
                    InvertParameters& parameters) override {
    // Read before the failure check and before any pixel is written; in the first test it is 2:
    // the fixture's indexer plus the copy the generic entry made.
    tableHoldersDuringRun = tableHolders(input);
    if (parameters.fail) throw std::runtime_error("failed run");
    for (int y = 0; y < input.getHeight(); ++y) {
      // Only the first channel is written; pixel (2, 1) holds 10 * 1 + 2 = 12, so the output gets
      // 255 - 12 = 243.
      for (int x = 0; x < input.getWidth(); ++x) *output(x, y) = 255 - *input(x, y);
    }
  }
  int tableHoldersDuringRun = 0;
};

class GenericAlgorithmEntry : public testing::Test {
 protected:
  GenericAlgorithmEntry()
      : input(new PlainImage<unsigned char>(3, 2, 1)), output(new PlainImage<unsigned char>(3, 2, 1)) {
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) input->getRowPointer(y)[x] = static_cast<unsigned char>(10 * y + x);
    }
    // The indexers are built only after the pixels are filled, and outside a run tableHolders
    // reads 1 for each of them.
    inputIndexer = ImageIndexer<unsigned char>(input);
    outputIndexer = ImageIndexer<unsigned char>(output);
  }

  ref_ptr<PlainImage<unsigned char>> input;
  ref_ptr<PlainImage<unsigned char>> output;
  ImageIndexer<unsigned char> inputIndexer;
  ImageIndexer<unsigned char> outputIndexer;
  InvertAlgorithm algorithm;
};

TEST_F(GenericAlgorithmEntry, RunsTheTypedEntryOnCountedCopies) {
  GenericImageToImageAlgorithm& generic = algorithm;
  std::unique_ptr<AlgoParameters> parameters(generic.createParameters());
  parameters->setDefaults();
  GenericImageIndexer out(outputIndexer);
  // Goes through the GenericImageToImageAlgorithm reference, so parameters and processing come
  // from the generic interface rather than the typed one.
  generic.processImage(GenericImageIndexer(inputIndexer), out, *parameters);
  EXPECT_EQ(output->getRowPointer(1)[2], 255 - 12);
  EXPECT_EQ(algorithm.tableHoldersDuringRun, 2) << "the copy shares the caller's tables";
  EXPECT_EQ(tableHolders(inputIndexer), 1) << "and is released on return";
}

TEST_F(GenericAlgorithmEntry, ReleasesTheCopiesWhenTheRunThrows) {
  InvertParameters parameters;
  parameters.fail = true;
  GenericImageIndexer out(outputIndexer);
  EXPECT_THROW(algorithm.processImage(GenericImageIndexer(inputIndexer), out, parameters), std::runtime_error);
  EXPECT_EQ(tableHolders(inputIndexer), 1);
  EXPECT_EQ(tableHolders(outputIndexer), 1);
}

TEST_F(GenericAlgorithmEntry, WrongPixelTypeOrReadOnlyOutputIsAProgrammingError) {
  InvertParameters parameters;
  ImageIndexer<unsigned short> wide;
  GenericImageIndexer wideOut(wide);
  // An unsigned short output against an unsigned char algorithm must die with a message mentioning
  // typeid.
  EXPECT_DEATH(algorithm.processImage(GenericImageIndexer(inputIndexer), wideOut, parameters), "typeid");
  // A const reference selects the read-only construction of GenericImageIndexer; passing it as the
  // output must die with a message naming m_writable.
  const ImageIndexer<unsigned char>& readOnly = outputIndexer;
  GenericImageIndexer readOnlyOut(readOnly);
  EXPECT_DEATH(algorithm.processImage(GenericImageIndexer(inputIndexer), readOnlyOut, parameters), "m_writable");
}

}  // namespace
}  // namespace algotest
