// Boykov-Kolmogorov maximum flow over the segmentation graph.
#include "algotest/algorithms/selection/GCGraph.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "algotest/algotest/algotest_assert.h"

namespace image_algorithm {

namespace {

// The distance of a branch that hangs from an orphan: no valid path to the terminal.
constexpr int kNoDistance = INT_MAX;

}  // namespace

template <class T>
void GCGraph<T>::create(int vertexCount, int edgeCount) {
  ALGOTEST_ASSERT(vertexCount >= 0 && edgeCount >= 0);
  m_vertices.clear();
  m_vertices.reserve(vertexCount);
  m_edges.assign(2, Edge{});
  m_edges.reserve(static_cast<size_t>(edgeCount) + 2);
  m_flow = 0;
}

template <class T>
int GCGraph<T>::addVtx() {
  m_vertices.push_back(Vertex{});
  return static_cast<int>(m_vertices.size()) - 1;
}

template <class T>
void GCGraph<T>::addEdges(int i, int j, T w, T reverseW) {
  const int count = static_cast<int>(m_vertices.size());
  ALGOTEST_ASSERT(i >= 0 && i < count && j >= 0 && j < count && i != j);
  ALGOTEST_ASSERT(w >= 0 && reverseW >= 0);
  const int e = static_cast<int>(m_edges.size());
  m_edges.push_back(Edge{j, m_vertices[i].first, w});
  m_vertices[i].first = e;
  m_edges.push_back(Edge{i, m_vertices[j].first, reverseW});
  m_vertices[j].first = e + 1;
}

template <class T>
void GCGraph<T>::addTermWeights(int i, T sourceW, T sinkW) {
  ALGOTEST_ASSERT(i >= 0 && i < static_cast<int>(m_vertices.size()));
  Vertex& v = m_vertices[i];
  if (v.weight > 0) {
    sourceW += v.weight;
  } else {
    sinkW -= v.weight;
  }
  m_flow += std::min(sourceW, sinkW);
  v.weight = sourceW - sinkW;
}

template <class T>
bool GCGraph<T>::inSourceSegment(int i) const {
  ALGOTEST_ASSERT(i >= 0 && i < static_cast<int>(m_vertices.size()));
  return m_vertices[i].t == kSourceTree;
}

template <class T>
void GCGraph<T>::makeActive(Vertex* v) {
  if (v->next != nullptr) {
    return;  // already waiting
  }
  v->next = &m_activeEnd;
  if (m_firstActive == &m_activeEnd) {
    m_firstActive = v;
  } else {
    m_lastActive->next = v;
  }
  m_lastActive = v;
}

template <class T>
void GCGraph<T>::makeOrphan(Vertex* v) {
  v->parent = kOrphanParent;
  m_orphans.push_back(v);
}

template <class T>
T GCGraph<T>::maxFlow() {
  m_firstActive = &m_activeEnd;
  m_lastActive = &m_activeEnd;
  m_orphans.clear();
  m_pass = 0;
  for (Vertex& v : m_vertices) {
    v.next = nullptr;
    v.ts = 0;
    if (v.weight != 0) {
      v.t = v.weight > 0 ? kSourceTree : kSinkTree;
      v.parent = kTerminalParent;
      v.dist = 1;
      makeActive(&v);
    } else {
      v.parent = 0;
    }
  }
  for (int bridge = growTrees(); bridge != 0; bridge = growTrees()) {
    augment(bridge);
    adoptOrphans();
  }
  return m_flow;
}

template <class T>
int GCGraph<T>::growTrees() {
  while (m_firstActive != &m_activeEnd) {
    Vertex* v = m_firstActive;
    if (v->parent != 0) {
      const uint8_t tree = v->t;
      for (int e = v->first; e != 0; e = m_edges[e].next) {
        // The source tree carries flow away from its vertices, the sink tree towards them.
        if (m_edges[e ^ tree].weight == 0) {
          continue;
        }
        Vertex* u = &m_vertices[m_edges[e].dst];
        if (u->parent == 0) {
          u->t = tree;
          u->parent = e ^ 1;
          u->ts = v->ts;
          u->dist = v->dist + 1;
          makeActive(u);
        } else if (u->t != tree) {
          return e ^ tree;  // the trees meet: the link in source-to-sink direction
        } else if (u->dist > v->dist + 1 && u->ts <= v->ts) {
          // A shorter way to the terminal through v.
          u->parent = e ^ 1;
          u->ts = v->ts;
          u->dist = v->dist + 1;
        }
      }
    }
    m_firstActive = v->next;
    v->next = nullptr;
  }
  return 0;
}

template <class T>
void GCGraph<T>::augment(int bridge) {
  // side 1 walks the source branch from the bridge's tail (flow runs parent to child there),
  // side 0 the sink branch from its head (flow runs child to parent).
  T bottleneck = m_edges[bridge].weight;
  for (int side = 1; side >= 0; --side) {
    Vertex* v = &m_vertices[m_edges[bridge ^ side].dst];
    for (; v->parent > 0; v = parentOf(v)) {
      bottleneck = std::min(bottleneck, m_edges[v->parent ^ side].weight);
    }
    bottleneck = std::min(bottleneck, std::abs(v->weight));
  }

  m_edges[bridge].weight -= bottleneck;
  m_edges[bridge ^ 1].weight += bottleneck;
  m_flow += bottleneck;
  for (int side = 1; side >= 0; --side) {
    Vertex* v = &m_vertices[m_edges[bridge ^ side].dst];
    while (v->parent > 0) {
      const int e = v->parent;
      Vertex* parent = parentOf(v);
      m_edges[e ^ side ^ 1].weight += bottleneck;
      m_edges[e ^ side].weight -= bottleneck;
      if (m_edges[e ^ side].weight == 0) {
        makeOrphan(v);
      }
      v = parent;
    }
    v->weight += side == 1 ? -bottleneck : bottleneck;
    if (v->weight == 0) {
      makeOrphan(v);
    }
  }
}

template <class T>
int GCGraph<T>::distanceToTerminal(Vertex* u) {
  int distance = 0;
  for (Vertex* w = u;; w = parentOf(w)) {
    if (w->ts == m_pass) {
      distance += w->dist;
      break;
    }
    if (w->parent == kOrphanParent) {
      return kNoDistance;
    }
    ++distance;
    if (w->parent == kTerminalParent) {
      w->ts = m_pass;
      w->dist = 1;
      break;
    }
  }
  // Remember the distances along the branch so later orphans of this pass stop early.
  int d = distance;
  for (Vertex* w = u; w->ts != m_pass; w = parentOf(w)) {
    w->ts = m_pass;
    w->dist = d--;
  }
  return distance;
}

template <class T>
void GCGraph<T>::adoptOrphans() {
  ++m_pass;
  while (!m_orphans.empty()) {
    Vertex* v = m_orphans.back();
    m_orphans.pop_back();
    const uint8_t tree = v->t;
    // A new parent must be in the same tree and able to carry the tree's flow over the link.
    int bestEdge = 0;
    int bestDistance = kNoDistance;
    for (int e = v->first; e != 0; e = m_edges[e].next) {
      if (m_edges[e ^ tree ^ 1].weight == 0) {
        continue;
      }
      Vertex* u = &m_vertices[m_edges[e].dst];
      if (u->t != tree || u->parent == 0) {
        continue;
      }
      const int distance = distanceToTerminal(u);
      if (distance != kNoDistance && distance + 1 < bestDistance) {
        bestDistance = distance + 1;
        bestEdge = e;
      }
    }
    v->parent = bestEdge;
    if (bestEdge != 0) {
      v->ts = m_pass;
      v->dist = bestDistance;
      continue;
    }
    // No parent: v leaves its tree; neighbours that could reach it become active again, and its
    // children become orphans. A free vertex counts as source side, like one never reached: with
    // the flag of a tree it has left, the sides could mix free vertices and stop being a minimum cut.
    v->ts = 0;
    v->t = kSourceTree;
    for (int e = v->first; e != 0; e = m_edges[e].next) {
      Vertex* u = &m_vertices[m_edges[e].dst];
      if (u->t != tree || u->parent == 0) {
        continue;
      }
      if (m_edges[e ^ tree ^ 1].weight != 0) {
        makeActive(u);
      }
      if (u->parent > 0 && parentOf(u) == v) {
        makeOrphan(u);
      }
    }
  }
}

template class GCGraph<double>;

}  // namespace image_algorithm
