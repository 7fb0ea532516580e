// The candidate tree of object removal: nearest-patch queries by branch and bound.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "algotest/algorithms/retouch/BlockPool.h"
#include "algotest/algorithms/retouch/TPatch.h"

namespace retouch {

class RetouchAlgorithmImpl;

// A two-way tree over the candidate source patches of one removal run. Inner nodes split their
// candidates on one patch feature at its mean; a query descends to the nearer side first and visits
// the other only while the accumulated squared split differences stay below the best distance found
// (an approximation that favours speed over the exact nearest patch). Patches are known only through
// the run's getPatchFeature and getPatchSqrDistance. Each answer is cached per query position.
//
// Building (AddImageReference, BranchAll) must not run concurrently with anything else; once built,
// searches may run on many threads at once.
class CPatchSearchTree {
 public:
  // The distance a candidate must beat to be an answer at all.
  static constexpr int32_t KInitialBound = 19980900;
  // Candidates a new leaf holds before it tries to split.
  static constexpr int32_t KLeafCapacity = 20;

  // positions = width x height of the run's downscaled image: the size of the answer cache.
  CPatchSearchTree(RetouchAlgorithmImpl& run, int positions);
  CPatchSearchTree(const CPatchSearchTree&) = delete;
  CPatchSearchTree& operator=(const CPatchSearchTree&) = delete;
  ~CPatchSearchTree();

  // Adds a candidate source position; false when no node could be allocated.
  bool AddImageReference(image::TPatch position);
  // Splits, recursively, every leaf holding more than n candidates, as far as splitting succeeds.
  void BranchAll(int n);
  // The candidate nearest to the query, or none (-1) when no candidate beats KInitialBound.
  image::TPatch FindImageReference(image::TPatch query) const;
  // The same, skipping candidates within 6 pixels in x and in y of an excluded patch. Both searches
  // share the cache: a position answered before is answered from it without the exclusions.
  image::TPatch FindImageReference(image::TPatch query, std::vector<image::TPatch>& excluded) const;

 private:
  friend class CPatchSearchTreeTestApi;

  struct ListNode {
    image::TPatch patch;
    ListNode* next = nullptr;
  };

  struct Node {
    Node* children[2] = {nullptr, nullptr};
    ListNode* head = nullptr;
    // Candidates ever added at or below this node; not reduced when the node splits.
    int32_t count = 0;
    int32_t split_feature = 0;
    int32_t threshold = 0;
    int32_t capacity = KLeafCapacity;
  };

  struct Best {
    int32_t distance = KInitialBound;
    image::TPatch patch;
  };

  bool AddNode(Node* from, ListNode* entry);
  bool Branch(Node* leaf);
  void BranchAll(Node* node, int n);
  void Search(const Node* node, image::TPatch query, int64_t bound, Best& best,
              const std::vector<image::TPatch>* excluded) const;
  image::TPatch CachedSearch(image::TPatch query, const std::vector<image::TPatch>* excluded) const;
  int32_t feature(image::TPatch patch, int k) const;

  RetouchAlgorithmImpl& m_run;
  Node m_root;
  BlockPool<ListNode> m_list_pool;
  BlockPool<Node> m_node_pool;
  int m_width;
  // One answer per position of the downscaled image, -1 while none is stored. Workers answering
  // the same position at once write the same kind of value; atomics keep that free of data races.
  std::unique_ptr<std::atomic<int32_t>[]> m_cache;
  int m_positions;
};

}  // namespace retouch
