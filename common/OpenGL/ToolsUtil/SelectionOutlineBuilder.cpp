// The sweep that turns the runs of a selection contour into closed outlines.
#include "OpenGL/ToolsUtil/SelectionOutlineBuilder.h"

#include <algorithm>

#include "algotest/algotest/DebugOutput.h"

namespace {

constexpr unsigned int KFailedChainColour = 0xFF0000;
constexpr unsigned int KFailurePointColour = 1;

// The sides of one row's runs in ascending x: run [s, e] has its left side at s and its right side
// at e + 1 (even positions are left sides).
class SideCursor {
 public:
  explicit SideCursor(const SelectionContour::Row& row) : m_row(row) {}
  bool done() const { return m_index >= m_row.size() / 2 * 2; }
  int x() const { return m_index % 2 == 0 ? m_row[m_index] : m_row[m_index] + 1; }
  bool isLeft() const { return m_index % 2 == 0; }
  void advance() { ++m_index; }

 private:
  const SelectionContour::Row& m_row;
  size_t m_index = 0;
};

}  // namespace

SelectionContour::ContourList::Vertex* SelectionContour::ContourList::VertexPool::allocate(int x, int y) {
  if (m_used_in_last == KVerticesPerBlock) {
    m_blocks.emplace_back(new Vertex[KVerticesPerBlock]);
    m_used_in_last = 0;
  }
  Vertex* vertex = &m_blocks.back()[m_used_in_last++];
  *vertex = {x, y, nullptr};
  return vertex;
}

SelectionOutlineBuilder::SelectionOutlineBuilder(const SelectionContour& contour,
                                                 std::vector<SelectionContour::Outline>* out)
    : m_contour(contour), m_out(out) {
  m_open.reserve(30);
}

SelectionOutlineBuilder::ContourList* SelectionOutlineBuilder::findChain(int x, int y) {
  // By position alone, newest first: rows without touching runs never put a head and a tail on
  // the same point.
  for (size_t i = m_open.size(); i-- > 0;) {
    const ContourList& chain = m_open[i];
    if ((chain.first->x == x && chain.first->y == y) || (chain.last->x == x && chain.last->y == y)) return &m_open[i];
  }
  return nullptr;
}

SelectionOutlineBuilder::ContourList SelectionOutlineBuilder::newChain(int x0, int y0, int x1, int y1) {
  ContourList chain;
  chain.pool = &m_pool;
  chain.first = m_pool.allocate(x0, y0);
  chain.last = m_pool.allocate(x1, y1);
  chain.first->next = chain.last;
  chain.count = 2;
  return chain;
}

void SelectionOutlineBuilder::append(ContourList& chain, int x, int y) {
  ContourList::Vertex* vertex = chain.pool->allocate(x, y);
  chain.last->next = vertex;
  chain.last = vertex;
  ++chain.count;
}

void SelectionOutlineBuilder::prepend(ContourList& chain, int x, int y) {
  ContourList::Vertex* vertex = chain.pool->allocate(x, y);
  vertex->next = chain.first;
  chain.first = vertex;
  ++chain.count;
}

void SelectionOutlineBuilder::joinOrClose(ContourList* tail, ContourList* head) {
  if (tail == head) {
    close(tail);
    return;
  }
  tail->last->next = head->first;
  tail->last = head->last;
  tail->count += head->count;
  m_open.erase(m_open.begin() + (head - m_open.data()));
}

void SelectionOutlineBuilder::close(ContourList* chain) {
  m_out->emplace_back();
  m_contour.fillGLContour(m_out->back(), *chain);
  m_open.erase(m_open.begin() + (chain - m_open.data()));
}

void SelectionOutlineBuilder::drawFailure(algotest::DebugOutput* debug, int x, int y) const {
  if (!debug) return;
  for (const ContourList& chain : m_open) {
    for (const ContourList::Vertex* v = chain.first; v->next; v = v->next) {
      debug->addArrow({static_cast<float>(v->x), static_cast<float>(v->y)},
                      {static_cast<float>(v->next->x), static_cast<float>(v->next->y)}, KFailedChainColour, "");
    }
  }
  debug->addPoint({static_cast<float>(x), static_cast<float>(y)}, KFailurePointColour, "", 3);
}

bool SelectionOutlineBuilder::compareRows(const SelectionContour::Row& above, const SelectionContour::Row& below,
                                          int yAbove, int y, algotest::DebugOutput* debug) {
  SideCursor upper(above);
  SideCursor lower(below);
  bool aboveSelected = false;
  bool belowSelected = false;
  // The horizontal edge being passed, if any: where it began and from what.
  OpenEdge edge = OpenEdge::None;
  int x0 = 0;
  LeftEnd leftEnd = LeftEnd::NewSide;

  const auto fail = [&](int x) {
    drawFailure(debug, x, y);
    return false;
  };

  while (!upper.done() || !lower.done()) {
    const int x = upper.done() ? lower.x() : lower.done() ? upper.x() : std::min(upper.x(), lower.x());
    const bool aboveSide = !upper.done() && upper.x() == x;
    const bool belowSide = !lower.done() && lower.x() == x;
    const bool aboveStarts = aboveSide && upper.isLeft();
    const bool aboveEnds = aboveSide && !upper.isLeft();
    const bool belowStarts = belowSide && lower.isLeft();
    const bool belowEnds = belowSide && !lower.isLeft();
    if (aboveSide) upper.advance();
    if (belowSide) lower.advance();

    if (aboveStarts && belowStarts) {
      // A left side going on down; left sides run upward, so it grows at the head.
      ContourList* chain = findChain(x, yAbove);
      if (!chain) return fail(x);
      prepend(*chain, x, y);
    } else if (aboveEnds && belowEnds) {
      ContourList* chain = findChain(x, yAbove);
      if (!chain) return fail(x);
      append(*chain, x, y);
    } else if (edge == OpenEdge::Top && belowEnds) {
      // The top edge turns down along the right side of the run below.
      if (leftEnd == LeftEnd::NewSide) {
        m_open.push_back(newChain(x0, y, x, y));
      } else {
        ContourList* tail = findChain(x0, yAbove);
        if (!tail) return fail(x0);
        append(*tail, x0, y);
        append(*tail, x, y);
      }
    } else if (edge == OpenEdge::Top) {
      // The top edge turns up along the left side of the run above that starts here.
      ContourList* tail = nullptr;
      if (leftEnd == LeftEnd::ChainEnd && !(tail = findChain(x0, yAbove))) return fail(x0);
      ContourList* head = findChain(x, yAbove);
      if (!head) return fail(x);
      prepend(*head, x, y);
      prepend(*head, x0, y);
      if (tail) joinOrClose(tail, head);
    } else if (edge == OpenEdge::Bottom) {
      ContourList* head = nullptr;
      if (leftEnd == LeftEnd::ChainEnd && !(head = findChain(x0, yAbove))) return fail(x0);
      if (aboveEnds) {
        // The bottom edge comes from the right side of the run above that ends here.
        ContourList* tail = findChain(x, yAbove);
        if (!tail) return fail(x);
        append(*tail, x, y);
        append(*tail, x0, y);
        if (head) joinOrClose(tail, head);
      } else if (head) {
        // It comes from the left side of the run below that starts here.
        prepend(*head, x0, y);
        prepend(*head, x, y);
      } else {
        m_open.push_back(newChain(x, y, x0, y));
      }
    }

    aboveSelected = aboveStarts || (aboveSelected && !aboveEnds);
    belowSelected = belowStarts || (belowSelected && !belowEnds);
    edge = OpenEdge::None;
    if (aboveSelected != belowSelected) {
      // A new horizontal edge. Where runs above and below meet only at a corner, the preferences
      // (a new side below before a chain end for a top edge, a chain end above before a new side
      // for a bottom edge) keep their pixels in separate outlines.
      x0 = x;
      if (belowSelected) {
        edge = OpenEdge::Top;
        leftEnd = belowStarts ? LeftEnd::NewSide : LeftEnd::ChainEnd;
      } else {
        edge = OpenEdge::Bottom;
        leftEnd = aboveStarts ? LeftEnd::ChainEnd : LeftEnd::NewSide;
      }
    }
  }
  return true;
}
