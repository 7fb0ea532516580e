// Nodes handed out from large blocks and freed all at once with the pool.
#pragma once

#include <memory>
#include <vector>

namespace retouch {

// Building a tree of many thousand nodes makes one allocation per block of 20,000 instead of one
// per node; nodes are never freed one by one. At most 50,001 blocks exist: beyond that allocate()
// answers null and the caller reports the failure.
template <class Node>
class BlockPool {
 public:
  static constexpr int KBlockSize = 20000;
  static constexpr int KMaxBlocks = 50001;

  // Every node of a new block is value-initialised, then set to `prototype`.
  explicit BlockPool(const Node& prototype) : m_prototype(prototype) { addBlock(); }

  Node* allocate() {
    if (m_used == m_available) {
      if (static_cast<int>(m_blocks.size()) == KMaxBlocks) return nullptr;
      addBlock();
    }
    Node* node = &m_blocks[m_used / KBlockSize][m_used % KBlockSize];
    ++m_used;
    return node;
  }

 private:
  void addBlock() {
    std::unique_ptr<Node[]> block(new Node[KBlockSize]);
    for (int i = 0; i < KBlockSize; ++i) block[i] = m_prototype;
    m_blocks.push_back(std::move(block));
    m_available += KBlockSize;
  }

  Node m_prototype;
  std::vector<std::unique_ptr<Node[]>> m_blocks;
  long long m_used = 0;
  long long m_available = 0;
};

}  // namespace retouch
