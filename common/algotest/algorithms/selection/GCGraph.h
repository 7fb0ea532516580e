// The flow graph of the segmentation and its maximum flow.
#pragma once

#include <cstdint>
#include <vector>

namespace image_algorithm {

// A graph with one vertex per pixel, links between neighbours and a weighted link from each vertex
// to the source or the sink, cut by the Boykov-Kolmogorov maximum flow (two search trees grown
// from the terminals, augmentation along the paths where they meet, adoption of orphans).
// Instantiated for double.
template <class T>
class GCGraph {
 public:
  GCGraph() = default;
  GCGraph(int vertexCount, int edgeCount) { create(vertexCount, edgeCount); }

  // Empties the graph and reserves room for the vertices and for edgeCount edges (an edge pair
  // counts two).
  void create(int vertexCount, int edgeCount);
  // Appends a vertex without links; returns its index.
  int addVtx();
  // Links i and j: capacity w from i to j and reverseW from j to i.
  void addEdges(int i, int j, T w, T reverseW);
  // Adds capacities from the source to i and from i to the sink. Only their difference stays on
  // the vertex; the common part, which every cut pays, goes straight into the flow.
  void addTermWeights(int i, T sourceW, T sinkW);
  // Runs the maximum flow and returns the total flow, the folded terminal parts included.
  T maxFlow();
  // Whether vertex i ended on the source side of the minimum cut: every vertex outside the sink
  // tree, including those no tree reached or that a tree let go.
  bool inSourceSegment(int i) const;

 private:
  static constexpr int kTerminalParent = -1;
  static constexpr int kOrphanParent = -2;
  static constexpr uint8_t kSourceTree = 0;
  static constexpr uint8_t kSinkTree = 1;

  struct Vertex {
    Vertex* next;  // next active vertex, null when not in the active list
    int parent;    // edge from this vertex to its parent, kTerminalParent, kOrphanParent, or 0 (free)
    int first;     // first outgoing edge, 0 for none
    int ts;        // pass in which dist was last found valid
    int dist;      // number of edges to the tree's terminal
    T weight;      // terminal capacity: positive from the source, negative to the sink
    uint8_t t;     // kSourceTree or kSinkTree
  };
  // Edges come in pairs e and e ^ 1, a link and its reverse; slots 0 and 1 stay empty so that
  // index 0 can mean "no edge".
  struct Edge {
    int dst;   // vertex the edge leads to
    int next;  // next outgoing edge of the same vertex
    T weight;  // residual capacity
  };

  // Grows both trees from their active vertices until they meet; returns the edge (in
  // source-to-sink direction) where they do, or 0 when no path is left.
  int growTrees();
  // Pushes the path's bottleneck through edge `bridge` and the two tree branches behind it.
  void augment(int bridge);
  // Finds new parents for the orphans of the last augmentation or frees them.
  void adoptOrphans();
  // Distance from u to its tree's terminal along valid parents, or INT_MAX when the branch hangs
  // from an orphan; stamps the distances it learns with the current pass.
  int distanceToTerminal(Vertex* u);
  void makeActive(Vertex* v);
  void makeOrphan(Vertex* v);
  Vertex* parentOf(const Vertex* v) { return &m_vertices[m_edges[v->parent].dst]; }

  std::vector<Vertex> m_vertices;
  std::vector<Edge> m_edges;
  T m_flow = 0;

  // State of one maxFlow run.
  Vertex m_activeEnd{};  // sentinel closing the active list
  Vertex* m_firstActive = nullptr;
  Vertex* m_lastActive = nullptr;
  std::vector<Vertex*> m_orphans;
  int m_pass = 0;
};

extern template class GCGraph<double>;

}  // namespace image_algorithm
