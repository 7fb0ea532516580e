// Test access to the candidate tree's root and answer cache.
#pragma once

#include "algotest/algorithms/retouch/CPatchSearchTree.h"

namespace retouch {

class CPatchSearchTreeTestApi {
 public:
  static bool rootIsLeaf(const CPatchSearchTree& tree) { return tree.m_root.children[0] == nullptr; }
  static int rootSplitFeature(const CPatchSearchTree& tree) { return tree.m_root.split_feature; }
  static int rootCapacity(const CPatchSearchTree& tree) { return tree.m_root.capacity; }
  // The stored answer of a position, -1 when none is stored.
  static int cached(const CPatchSearchTree& tree, image::TPatch position) {
    return tree.m_cache[position.y() * tree.m_width + position.x()].load();
  }
  // Candidates the tree received.
  static int candidateCount(const CPatchSearchTree& tree) { return tree.m_root.count; }
  // True while no node of the tree has split.
  static bool hasNeverSplit(const CPatchSearchTree& tree) { return rootIsLeaf(tree); }
};

}  // namespace retouch
