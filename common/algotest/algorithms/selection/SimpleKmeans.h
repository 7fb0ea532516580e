// k-means clustering of RGB colours, the seeding of the segmentation's colour models.
#pragma once

namespace image_algorithm {

// Clusters `count` colours (each sample points at a pixel's red, green and blue bytes) into k
// clusters by squared Euclidean distance, seeded with k-means++. Each of `attempts` runs (at least
// one; exactly one for k = 1, which also needs only 2 iterations) takes up to maxIterations
// iterations and ends early once no centre moves. Allocates `labels` (count entries, the caller
// releases them with array delete), fills it from the attempt with the smallest compactness (sum of
// squared distances to the cluster centres) and returns that compactness. Random choices come from
// the calling thread's sysutils::random().
double simple_kmeans(const unsigned char** samples, int count, int k, int*& labels, int maxIterations, int attempts);

}  // namespace image_algorithm
