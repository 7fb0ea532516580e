// The GrabCut passes: colour models, neighbour weights, graph construction and the cut.
#include "algotest/algorithms/selection/GrabCut.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "algotest/algorithms/selection/GCMask.h"
#include "algotest/algorithms/selection/RetouchProgress.h"
#include "algotest/algorithms/selection/SimpleKmeans.h"

namespace image_algorithm {

namespace {

// Iteration argument handed to simple_kmeans by each fitToClusters call.
constexpr int kKmeansIterations = 10;

// Mode 5 asks for the same fitting as kGrabCutInitWithMask.
bool fitsModelsFromMask(int mode) { return mode == kGrabCutInitWithMask || mode == 5; }

// The cast comes before the multiplication so that the product of two ints cannot overflow int on
// large images.
size_t pixelCount(const image::CImage* image) {
  return static_cast<size_t>(image->getWidth()) * image->getHeight();
}

// Only the first three channels count, so alpha never changes the result; for example (10,20,30)
// against (13,16,30) gives 9 + 16 + 0 = 25.
double sqrColourDistance(const unsigned char* a, const unsigned char* b) {
  double sum = 0;
  for (int c = 0; c < 3; ++c) {
    const double d = static_cast<double>(a[c]) - b[c];
    sum += d * d;
  }
  return sum;
}

// The cost of giving a colour to a class: -log of the class's mixture density. A density of 0 (a
// colour far from every component) is taken as the smallest normal double, so that a colour
// neither mixture explains costs the same large finite amount on both sides instead of making
// both terminal capacities infinite.
double classCost(const CGMM& gmm, const unsigned char* rgb) {
  return -std::log(std::max(gmm.CalcMixture(rgb), DBL_MIN));
}

// The label array that simple_kmeans hands back through rawLabels is owned by labels and released
// with array delete. Each sample then goes into the component of its cluster, and EndLearning runs
// once after all samples are added.
void fitToClusters(std::vector<const unsigned char*>& samples, CGMM& gmm) {
  int* rawLabels = nullptr;
  simple_kmeans(samples.data(), static_cast<int>(samples.size()), CGMM::kComponentsCount, rawLabels,
                kKmeansIterations, 0);
  const std::unique_ptr<int[]> labels(rawLabels);
  gmm.InitLearning();
  for (size_t i = 0; i < samples.size(); ++i) {
    gmm.AddSample(labels[i], samples[i]);
  }
  gmm.EndLearning();
}

// Vertex i is pixel i because constructGCGraph adds vertices in row-major order. Only probable
// labels are rewritten: the source side becomes probable foreground and the sink side probable
// background.
void estimateSegmentation(GCGraph<double>& graph, unsigned char* mask, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (mask[i] == GCMask::kProbableBackground || mask[i] == GCMask::kProbableForeground) {
      mask[i] = graph.inSourceSegment(static_cast<int>(i)) ? GCMask::kProbableForeground : GCMask::kProbableBackground;
    }
  }
}

}  // namespace

// Each pixel is compared only with its left, upper-left, upper and upper-right neighbours, so each
// neighbour pair is counted once. For a 3x2 image that gives 4 left, 3 up and 4 diagonal pairs, 11
// in all, which matches the formula: 24 - 9 - 6 + 2 = 11.
double calcBeta(const image::CImage* image) {
  const int width = image->getWidth();
  const int height = image->getHeight();
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* colour = image->pixel(x, y);
      if (x > 0) {
        sum += sqrColourDistance(colour, image->pixel(x - 1, y));
      }
      if (y > 0 && x > 0) {
        sum += sqrColourDistance(colour, image->pixel(x - 1, y - 1));
      }
      if (y > 0) {
        sum += sqrColourDistance(colour, image->pixel(x, y - 1));
      }
      if (y > 0 && x < width - 1) {
        sum += sqrColourDistance(colour, image->pixel(x + 1, y - 1));
      }
    }
  }
  // A uniform image gives beta 0, so every exp factor in calcNWeights is 1. The early return also
  // avoids dividing by zero for a 1x1 image, where the pair count is 0.
  if (sum <= DBL_EPSILON) {
    return 0;
  }
  // The number of neighbour pairs: (w-1)h left, w(h-1) up and 2(w-1)(h-1) diagonal.
  const double pairs = 4.0 * width * height - 3.0 * width - 3.0 * height + 2.0;
  // For a mean squared difference of 100 this gives beta = 1/200 = 0.005.
  return 1.0 / (2 * sum / pairs);
}

void calcNWeights(const image::CImage* image, double* left, double* upLeft, double* up, double* upRight, double beta,
                  double gamma) {
  const int width = image->getWidth();
  const int height = image->getHeight();
  // For example, d² = 200 with beta = 0.005 gives exp(-1) ≈ 0.368, so the left weight is about
  // 18.4 with gamma 50 and about 13.0 on a diagonal.
  const double diagonalGamma = gamma / std::sqrt(2.0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const unsigned char* colour = image->pixel(x, y);
      left[i] = x > 0 ? gamma * std::exp(-beta * sqrColourDistance(colour, image->pixel(x - 1, y))) : 0;
      upLeft[i] = x > 0 && y > 0
                      ? diagonalGamma * std::exp(-beta * sqrColourDistance(colour, image->pixel(x - 1, y - 1)))
                      : 0;
      up[i] = y > 0 ? gamma * std::exp(-beta * sqrColourDistance(colour, image->pixel(x, y - 1))) : 0;
      upRight[i] = x < width - 1 && y > 0
                       ? diagonalGamma * std::exp(-beta * sqrColourDistance(colour, image->pixel(x + 1, y - 1)))
                       : 0;
    }
  }
}

// Pixels are read 4 bytes apart in row-major order. Probable foreground counts as foreground here,
// and grab_cut has already made sure both sample lists are non-empty.
void initGMMs(const image::CImage* image, const unsigned char* mask, CGMM& bgdGMM, CGMM& fgdGMM) {
  std::vector<const unsigned char*> bgdSamples;
  std::vector<const unsigned char*> fgdSamples;
  const size_t count = pixelCount(image);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* colour = image->getData() + i * 4;
    (GCMask::isForeground(mask[i]) ? fgdSamples : bgdSamples).push_back(colour);
  }
  fitToClusters(bgdSamples, bgdGMM);
  fitToClusters(fgdSamples, fgdGMM);
}

void assignGMMsComponents(const image::CImage* image, const unsigned char* mask, const CGMM& bgdGMM,
                          const CGMM& fgdGMM, int* compIdxs) {
  const size_t count = pixelCount(image);
  for (size_t i = 0; i < count; ++i) {
    const CGMM& gmm = GCMask::isForeground(mask[i]) ? fgdGMM : bgdGMM;
    compIdxs[i] = gmm.MostLikelyComponent(image->getData() + i * 4);
  }
}

// Every pixel is added exactly once, to its own class's model under the component in compIdxs[i];
// the outer loop only fixes the order in which samples arrive.
void learnGMMs(const image::CImage* image, const unsigned char* mask, const int* compIdxs, CGMM& bgdGMM,
               CGMM& fgdGMM) {
  bgdGMM.InitLearning();
  fgdGMM.InitLearning();
  const size_t count = pixelCount(image);
  for (int k = 0; k < CGMM::kComponentsCount; ++k) {
    for (size_t i = 0; i < count; ++i) {
      if (compIdxs[i] == k) {
        (GCMask::isForeground(mask[i]) ? fgdGMM : bgdGMM).AddSample(k, image->getData() + i * 4);
      }
    }
  }
  bgdGMM.EndLearning();
  fgdGMM.EndLearning();
}

void constructGCGraph(const image::CImage* image, const unsigned char* mask, const CGMM& bgdGMM, const CGMM& fgdGMM,
                      double lambda, const double* left, const double* upLeft, const double* up, const double* upRight,
                      GCGraph<double>& graph) {
  const int width = image->getWidth();
  const int height = image->getHeight();
  // Two edges per neighbour pair, using the pair count from calcBeta; a 3x2 image reserves 2 × 11
  // = 22. Because create empties the graph, vertex v equals y * width + x, which is why mask,
  // left, upLeft, up and upRight can all be indexed by v.
  graph.create(width * height, 2 * (4 * width * height - 3 * (width + height) + 2));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int v = graph.addVtx();
      const unsigned char* colour = image->pixel(x, y);
      double source;
      double sink;
      // A pixel left on the sink (background) side pays its source capacity, the background cost;
      // one on the source side pays the sink capacity, the foreground cost. A sure label puts
      // lambda only on the link to its own terminal.
      switch (mask[v]) {
        case GCMask::kSureBackground:
          source = 0;
          sink = lambda;
          break;
        case GCMask::kSureForeground:
          source = lambda;
          sink = 0;
          break;
        default:
          source = classCost(bgdGMM, colour);
          sink = classCost(fgdGMM, colour);
          break;
      }
      graph.addTermWeights(v, source, sink);
      // Each neighbour link is added once, from the later pixel to its earlier neighbour, with the
      // same weight in both directions.
      if (x > 0) {
        graph.addEdges(v, v - 1, left[v], left[v]);
      }
      if (x > 0 && y > 0) {
        graph.addEdges(v, v - width - 1, upLeft[v], upLeft[v]);
      }
      if (y > 0) {
        graph.addEdges(v, v - width, up[v], up[v]);
      }
      if (x < width - 1 && y > 0) {
        graph.addEdges(v, v - width + 1, upRight[v], upRight[v]);
      }
    }
  }
}

void grab_cut(const image::CImage* image, unsigned char* mask, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
              double** bgdModel, double** fgdModel, int iterCount, int mode) {
  CGMM bgdGMM(bgdModel);
  CGMM fgdGMM(fgdModel);
  if (fitsModelsFromMask(mode)) {
    // A class without pixels has no colour model to fit: there is nothing to tell apart, and the
    // labels stay as they are.
    const unsigned char* begin = mask;
    const unsigned char* end = mask + pixelCount(image);
    if (std::none_of(begin, end, GCMask::isForeground) || std::all_of(begin, end, GCMask::isForeground)) {
      return;
    }
    initGMMs(image, mask, bgdGMM, fgdGMM);
  }
  notifyRetouchProgress(0.05);
  // With no passes requested, only the optional model fitting runs and the mask is left untouched.
  if (iterCount < 1) {
    return;
  }

  const size_t count = pixelCount(image);
  // Beta and the link weights depend only on the image, so they are computed once, outside the
  // passes.
  const double beta = calcBeta(image);
  std::vector<double> left(count);
  std::vector<double> upLeft(count);
  std::vector<double> up(count);
  std::vector<double> upRight(count);
  calcNWeights(image, left.data(), upLeft.data(), up.data(), upRight.data(), beta, kGrabCutGamma);
  notifyRetouchProgress(0.1);

  std::vector<int> compIdxs(count);
  GCGraph<double> graph;
  for (int i = 0; i < iterCount; ++i) {
    assignGMMsComponents(image, mask, bgdGMM, fgdGMM, compIdxs.data());
    notifyRetouchProgress(0.12);
    learnGMMs(image, mask, compIdxs.data(), bgdGMM, fgdGMM);
    notifyRetouchProgress(0.15);
    constructGCGraph(image, mask, bgdGMM, fgdGMM, kGrabCutLambda, left.data(), upLeft.data(), up.data(),
                     upRight.data(), graph);
    notifyRetouchProgress(0.18);
    // The flow value is not needed; only the cut it leaves behind is read by estimateSegmentation.
    graph.maxFlow();
    estimateSegmentation(graph, mask, count);
  }
}

}  // namespace image_algorithm
