// GrabCut segmentation: iterated graph cuts of a trimap under colour models of its two classes.
#pragma once

#include "algotest/algorithms/selection/CGMM.h"
#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/GCGraph.h"

namespace image_algorithm {

// The mode that fits both colour models from the trimap (with k-means) before iterating; mode 5
// does the same, any other mode starts from the models passed in.
constexpr int kGrabCutInitWithMask = 6;
// Weight of the neighbour links, and of the terminal link of a sure label.
constexpr double kGrabCutGamma = 50;
constexpr double kGrabCutLambda = 450;

// Segments the whole image under the trimap `mask` (one GCMask label per pixel, row-major, the
// image's size; the rectangle arguments are not used). Each of iterCount passes assigns every pixel
// a colour component, relearns both models, cuts the graph and rewrites the probable labels (2, 3)
// by the side of the cut; sure labels never change. *bgdModel and *fgdModel are CGMM::kModelSize
// arrays (allocated when null, released by the caller with array delete) that hold the fitted
// models afterwards. Reports progress 0.05, then 0.1 and per pass 0.12, 0.15 and 0.18.
void grab_cut(const image::CImage* image, unsigned char* mask, int x, int y, int width, int height,
              double** bgdModel, double** fgdModel, int iterCount, int mode);

// The steps of grab_cut.

// 1 / (2 * mean squared colour difference between neighbours), over the left, upper-left, upper
// and upper-right pairs; 0 for an image without colour differences.
double calcBeta(const image::CImage* image);
// Link weights per pixel (arrays of width * height) to the left, upper-left, upper and upper-right
// neighbour: gamma * exp(-beta * d^2), divided by sqrt(2) on the diagonals, 0 where the neighbour
// does not exist.
void calcNWeights(const image::CImage* image, double* left, double* upLeft, double* up, double* upRight, double beta,
                  double gamma);
// Fits both models to the pixels of their class by k-means with one cluster per component.
void initGMMs(const image::CImage* image, const unsigned char* mask, CGMM& bgdGMM, CGMM& fgdGMM);
// Gives every pixel the most likely component of its class's model.
void assignGMMsComponents(const image::CImage* image, const unsigned char* mask, const CGMM& bgdGMM,
                          const CGMM& fgdGMM, int* compIdxs);
// Relearns both models from the pixels of each component.
void learnGMMs(const image::CImage* image, const unsigned char* mask, const int* compIdxs, CGMM& bgdGMM, CGMM& fgdGMM);
// Builds the graph: per pixel the terminal weights (-log of the other class's mixture for probable
// labels, lambda towards the own terminal for sure ones) and links to the earlier neighbours.
void constructGCGraph(const image::CImage* image, const unsigned char* mask, const CGMM& bgdGMM, const CGMM& fgdGMM,
                      double lambda, const double* left, const double* upLeft, const double* up, const double* upRight,
                      GCGraph<double>& graph);

}  // namespace image_algorithm
