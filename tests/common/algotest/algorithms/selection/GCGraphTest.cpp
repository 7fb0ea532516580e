// Maximum flow of the segmentation graph against brute-force minimum cuts.
#include "algotest/algorithms/selection/GCGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace image_algorithm {
namespace {

struct Link {
  int from;
  int to;
  double capacity;
};

// A small graph as plain lists, with every terminal capacity as it was added.
struct SmallGraph {
  int vertices = 0;
  std::vector<double> source;
  std::vector<double> sink;
  std::vector<Link> links;
};

// Whole-number capacities keep the flow sums exact.
double randomCapacity(int high) { return sysutils::random() % (high + 1); }

SmallGraph randomGraph(uint64_t seed) {
  sysutils::seedRandom(seed);
  SmallGraph graph;
  graph.vertices = 2 + sysutils::random() % 9;
  graph.source.assign(graph.vertices, 0);
  graph.sink.assign(graph.vertices, 0);
  // Each vertex gets up to three terminal additions, as repeated calls fold into one weight.
  for (int v = 0; v < graph.vertices; ++v) {
    for (int n = sysutils::random() % 4; n > 0; --n) {
      graph.source[v] += randomCapacity(9);
      graph.sink[v] += randomCapacity(9);
    }
  }
  for (int i = 0; i < graph.vertices; ++i) {
    for (int j = i + 1; j < graph.vertices; ++j) {
      if (sysutils::random() % 3 != 0) {
        graph.links.push_back({i, j, randomCapacity(12)});
        graph.links.push_back({j, i, randomCapacity(12)});
      }
    }
  }
  return graph;
}

// The cut of a partition (bit v set: v on the source side) under the original capacities, so the
// amounts the graph folds into its flow when terminal weights are added are counted here too.
double cutValue(const SmallGraph& graph, unsigned sourceSide) {
  double cut = 0;
  for (int v = 0; v < graph.vertices; ++v) {
    cut += (sourceSide >> v & 1) ? graph.sink[v] : graph.source[v];
  }
  for (const Link& link : graph.links) {
    if ((sourceSide >> link.from & 1) && !(sourceSide >> link.to & 1)) {
      cut += link.capacity;
    }
  }
  return cut;
}

double bruteForceMinCut(const SmallGraph& graph) {
  double best = std::numeric_limits<double>::max();
  for (unsigned partition = 0; partition < (1u << graph.vertices); ++partition) {
    best = std::min(best, cutValue(graph, partition));
  }
  return best;
}

class GCGraphRandomTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GCGraphRandomTest, FlowEqualsMinimumCutAndTheSidesRealiseIt) {
  const SmallGraph small = randomGraph(GetParam());
  GCGraph<double> graph(small.vertices, static_cast<int>(small.links.size()));
  for (int v = 0; v < small.vertices; ++v) {
    graph.addVtx();
  }
  // Terminal capacities in several calls per vertex, interleaved with the links.
  sysutils::seedRandom(GetParam() + 1000);
  std::vector<double> sourceLeft = small.source;
  std::vector<double> sinkLeft = small.sink;
  for (size_t k = 0; k < small.links.size(); k += 2) {
    graph.addEdges(small.links[k].from, small.links[k].to, small.links[k].capacity, small.links[k + 1].capacity);
    const int v = small.links[k].from;
    const double sourcePart = sourceLeft[v] / 2;
    const double sinkPart = sinkLeft[v] / 2;
    graph.addTermWeights(v, sourcePart, sinkPart);
    sourceLeft[v] -= sourcePart;
    sinkLeft[v] -= sinkPart;
  }
  for (int v = 0; v < small.vertices; ++v) {
    graph.addTermWeights(v, sourceLeft[v], sinkLeft[v]);
  }

  const double flow = graph.maxFlow();
  EXPECT_DOUBLE_EQ(flow, bruteForceMinCut(small));
  unsigned sourceSide = 0;
  for (int v = 0; v < small.vertices; ++v) {
    sourceSide |= graph.inSourceSegment(v) ? 1u << v : 0;
  }
  EXPECT_DOUBLE_EQ(cutValue(small, sourceSide), flow);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GCGraphRandomTest, ::testing::Range<uint64_t>(1, 301));

TEST(GCGraphTest, VerticesNoTreeReachesCountAsSourceSide) {
  // 0 - source 5, sink 2; 1 - isolated, no weight; 2 - sink only, linked to 0.
  GCGraph<double> graph(3, 2);
  for (int v = 0; v < 3; ++v) {
    graph.addVtx();
  }
  graph.addTermWeights(0, 5, 2);
  graph.addTermWeights(2, 0, 1);
  graph.addEdges(0, 2, 4, 0);
  EXPECT_DOUBLE_EQ(graph.maxFlow(), 3.0);  // 2 folded at vertex 0, 1 pushed through to vertex 2
  EXPECT_TRUE(graph.inSourceSegment(0));
  EXPECT_TRUE(graph.inSourceSegment(1));
  EXPECT_TRUE(graph.inSourceSegment(2));
}

}  // namespace
}  // namespace image_algorithm
