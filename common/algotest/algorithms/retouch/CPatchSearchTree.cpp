// Insertion, splitting and branch-and-bound search of the candidate tree.
#include "algotest/algorithms/retouch/CPatchSearchTree.h"

#include <cstdlib>

#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

namespace retouch {
namespace {

// Feature indices run from 0 to 148; Branch wraps the tried index around at this count.
constexpr int KFeatureCount = 149;
// Features tried, cyclically from the leaf's own, before the best seen is taken.
constexpr int KFeaturesTried = 10;
// A spread above this splits at once; below KMinSpread the leaf stays a leaf.
constexpr int64_t KGoodSpread = 10;
// A spread is the sum of squared deviations from the mean over the leaf's candidates, not divided
// by their number, so a larger leaf passes these limits more easily.
constexpr int64_t KMinSpread = 5;
// Excluded patches keep candidates within this many pixels in x and in y away.
constexpr int KExclusionReach = 6;

// The reach applies in x and in y separately: around an excluded patch at (10, 10), a candidate at
// (16, 4) is skipped and one at (17, 10) is not.
bool isExcluded(image::TPatch candidate, const std::vector<image::TPatch>& excluded) {
  for (image::TPatch e : excluded) {
    if (std::abs(candidate.x() - e.x()) <= KExclusionReach && std::abs(candidate.y() - e.y()) <= KExclusionReach)
      return true;
  }
  return false;
}

}  // namespace

CPatchSearchTree::CPatchSearchTree(RetouchAlgorithmImpl& run, int positions)
    : m_run(run),
      m_list_pool(ListNode{}),
      m_node_pool(Node{}),
      m_width(run.smallWidth()),
      m_cache(new std::atomic<int32_t>[static_cast<size_t>(positions > 0 ? positions : 0)]),
      m_positions(positions) {
  // -1 marks an empty entry; a search that finds nothing also stores -1, so such a position is
  // searched again on every query.
  for (int i = 0; i < positions; ++i) m_cache[i].store(-1, std::memory_order_relaxed);
}

CPatchSearchTree::~CPatchSearchTree() = default;

int32_t CPatchSearchTree::feature(image::TPatch patch, int k) const { return m_run.getPatchFeature(patch, k); }

bool CPatchSearchTree::AddImageReference(image::TPatch position) {
  ListNode* entry = m_list_pool.allocate();
  // Only a failed allocation reports false, because AddNode always returns true.
  if (!entry) return false;
  entry->patch = position;
  return AddNode(&m_root, entry);
}

bool CPatchSearchTree::AddNode(Node* node, ListNode* entry) {
  ++node->count;
  while (node->children[0]) {
    node = node->children[feature(entry->patch, node->split_feature) > node->threshold ? 1 : 0];
    ++node->count;
  }
  entry->next = node->head;
  node->head = entry;
  // A leaf that cannot split (too little spread, or no nodes left in the pool) doubles its
  // capacity: one failing at 20 retries at 40.
  if (node->count >= node->capacity && !Branch(node)) node->capacity *= 2;
  return true;
}

bool CPatchSearchTree::Branch(Node* leaf) {
  int64_t size = 0;
  for (const ListNode* e = leaf->head; e; e = e->next) ++size;
  if (size == 0) return false;

  int chosen = -1;
  int32_t chosenMean = 0;
  int64_t bestSpread = -1;
  // A child inherits its parent's split feature, so its features are tried from there. From 145
  // the order is 145 to 148, then 0 to 5.
  for (int i = 0; i < KFeaturesTried; ++i) {
    const int k = (leaf->split_feature + i) % KFeatureCount;
    int64_t sum = 0;
    for (const ListNode* e = leaf->head; e; e = e->next) sum += feature(e->patch, k);
    // The mean is an integer quotient, truncated toward zero.
    const int32_t mean = static_cast<int32_t>(sum / size);
    int64_t spread = 0;
    for (const ListNode* e = leaf->head; e; e = e->next) {
      const int64_t d = feature(e->patch, k) - mean;
      spread += d * d;
    }
    if (spread > bestSpread) {
      bestSpread = spread;
      chosen = k;
      chosenMean = mean;
    }
    // The first feature with a spread above KGoodSpread is taken at once; otherwise the largest of
    // the ten wins.
    if (spread > KGoodSpread) break;
  }
  if (bestSpread < KMinSpread) return false;

  Node* first = m_node_pool.allocate();
  Node* second = m_node_pool.allocate();
  // If either allocation fails, the leaf stays a leaf.
  if (!first || !second) return false;
  first->split_feature = chosen;
  second->split_feature = chosen;
  leaf->split_feature = chosen;
  // Candidates whose feature equals the mean go to the first child, as AddNode's strict comparison
  // does.
  leaf->threshold = chosenMean;
  leaf->children[0] = first;
  leaf->children[1] = second;

  ListNode* entry = leaf->head;
  // The head is cleared before redistribution, and next is saved first because AddNode relinks the
  // entry. A child may split again while it is being filled.
  leaf->head = nullptr;
  while (entry) {
    ListNode* next = entry->next;
    AddNode(leaf->children[feature(entry->patch, chosen) > chosenMean ? 1 : 0], entry);
    entry = next;
  }
  return true;
}

void CPatchSearchTree::BranchAll(int n) { BranchAll(&m_root, n); }

void CPatchSearchTree::BranchAll(Node* node, int n) {
  if (!node->children[0]) {
    // Inner nodes always recurse. A leaf stops when its count, which includes all candidates ever
    // added, is at most n, or when splitting fails.
    if (node->count <= n || !Branch(node)) return;
  }
  BranchAll(node->children[0], n);
  BranchAll(node->children[1], n);
}

void CPatchSearchTree::Search(const Node* node, image::TPatch query, int64_t bound, Best& best,
                              const std::vector<image::TPatch>* excluded) const {
  // bound sums the squared split differences met on the way down. Once it reaches the best
  // distance, the subtree is skipped.
  while (bound < best.distance) {
    if (!node->children[0]) {
      for (const ListNode* e = node->head; e; e = e->next) {
        if (excluded && isExcluded(e->patch, *excluded)) continue;
        const int32_t d = m_run.getPatchSqrDistance(e->patch, query, best.distance);
        if (d < best.distance) {
          best.distance = d;
          best.patch = e->patch;
        }
      }
      return;
    }
    const int32_t v = feature(query, node->split_feature);
    const int nearer = v > node->threshold ? 1 : 0;
    // The nearer side is searched first, by recursion. The farther side is handled by this loop
    // with a larger bound: for v = 30 and a threshold of 25, 25 is added.
    Search(node->children[nearer], query, bound, best, excluded);
    const int64_t d = static_cast<int64_t>(v) - node->threshold;
    bound += d * d;
    node = node->children[1 - nearer];
  }
}

image::TPatch CPatchSearchTree::CachedSearch(image::TPatch query, const std::vector<image::TPatch>* excluded) const {
  // For a width of 100, the query (5, 3) uses entry 305. Positions outside the cache are searched
  // every time and never stored.
  const int64_t cell = static_cast<int64_t>(query.y()) * m_width + query.x();
  const bool cacheable = cell >= 0 && cell < m_positions;
  if (cacheable) {
    const int32_t cached = m_cache[cell].load(std::memory_order_relaxed);
    // A cached answer is returned even when this query has exclusions.
    if (cached != -1) return image::TPatch(cached);
  }
  Best best;
  Search(&m_root, query, 0, best, excluded);
  // Workers searching the same position at once each search and store.
  if (cacheable) m_cache[cell].store(best.patch.packed, std::memory_order_relaxed);
  return best.patch;
}

image::TPatch CPatchSearchTree::FindImageReference(image::TPatch query) const { return CachedSearch(query, nullptr); }

image::TPatch CPatchSearchTree::FindImageReference(image::TPatch query, std::vector<image::TPatch>& excluded) const {
  return CachedSearch(query, &excluded);
}

}  // namespace retouch
