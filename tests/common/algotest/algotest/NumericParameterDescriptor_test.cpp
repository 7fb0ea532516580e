// Text, value-tree, help and slider forms of the int, bool and float parameter descriptors.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "algotest/algotest/ParameterConstructor.h"
#include "algotest/sysutils/DatObject.h"

namespace algotest {
namespace {

// Keeps a value and the descriptor bound to it together; value is declared first, so it is built
// before the descriptor and destroyed after it.
template <class T>
struct Bound {
  T value{};
  std::unique_ptr<ParameterDescriptorImpl<T>> descriptor;
};

// Returns a heap object that each caller wraps in a unique_ptr; define also assigns the default to
// value, as the defaults test shows (value 9 straight after makeBound).
template <class T>
Bound<T>* makeBound(const std::string& name, T min, T max, T defaultValue, const std::string& description) {
  auto* bound = new Bound<T>;
  // The descriptor reads and writes bound->value itself: tests assign value directly and see the
  // change in toString and getLinearValue.
  bound->descriptor.reset(ParameterConstructor<T>::createParameterDescriptor(bound->value, KParameterTypeName<T>));
  bound->descriptor->define(name, min, max, defaultValue, description);
  return bound;
}

// --- text forms -----------------------------------------------------------------------------

template <class T>
struct TextCase {
  // name labels failures, before is passed as the default and so is the value before parsing, and
  // after is the value expected whether or not the text was accepted.
  const char* name;
  T min, max, before;
  const char* text;
  bool accepted;
  T after;
};

template <class T>
void checkTextCase(const TextCase<T>& c) {
  std::unique_ptr<Bound<T>> bound(makeBound<T>("p", c.min, c.max, c.before, ""));
  EXPECT_EQ(bound->descriptor->fromString(c.text), c.accepted) << c.name;
  EXPECT_EQ(bound->value, c.after) << c.name;
}

TEST(NumericParameterText, IntParsesClampsAndRejects) {
  // Parsing skips leading blanks and ignores trailing text, and a number too large for int is
  // refused; with min 10 above max 5 the maximum is applied last, so 7 becomes 5.
  const TextCase<int> cases[] = {
      {"above the range is lowered", 1, 20, 5, "25", true, 20},
      {"below the range is raised", 1, 20, 5, "-3", true, 1},
      {"letters fail and keep the value", 1, 20, 5, "abc", false, 5},
      {"blank before, letters after", 1, 20, 5, " 7xyz", true, 7},
      {"empty text fails", 1, 20, 5, "", false, 5},
      {"too large for int fails", 1, 20, 5, "99999999999", false, 5},
      {"maximum wins when min > max", 10, 5, 7, "7", true, 5},
  };
  for (const auto& c : cases) checkTextCase(c);
}

TEST(NumericParameterText, BoolAcceptsOnlyZeroAndOne) {
  // Only "0" and "1" are accepted; the range false..false clamps an accepted 1 down to false.
  const TextCase<bool> cases[] = {
      {"one", false, true, false, "1", true, true},
      {"zero", false, true, true, "0", true, false},
      {"two fails", false, true, false, "2", false, false},
      {"word fails", false, true, false, "true", false, false},
      {"clamped to the range", false, false, true, "1", true, false},
  };
  for (const auto& c : cases) checkTextCase(c);
}

TEST(NumericParameterText, FloatParsesAndClamps) {
  // Scientific notation is read, so 1e9 is accepted and then clamped to the maximum 10.
  const TextCase<float> cases[] = {
      {"plain", 0, 10, 1, "2.5", true, 2.5f},
      {"scientific, clamped", 0, 10, 1, "1e9", true, 10},
      {"letters fail", 0, 10, 1, "x2", false, 1},
      {"trailing text ignored", 0, 10, 1, " 0.25 px", true, 0.25f},
  };
  for (const auto& c : cases) checkTextCase(c);
}

TEST(NumericParameterText, PrintsInTheStreamDefaultForm) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("i", -100, 100, -42, ""));
  std::unique_ptr<Bound<bool>> b(makeBound<bool>("b", false, true, true, ""));
  std::unique_ptr<Bound<float>> f(makeBound<float>("f", 0, 1e7f, 1234567.0f, ""));
  EXPECT_EQ(i->descriptor->toString(), "-42");
  EXPECT_EQ(b->descriptor->toString(), "1");
  // The default stream form keeps six significant digits, so 1234567 prints as 1.23457e+06 and
  // 0.1f prints as 0.1.
  EXPECT_EQ(f->descriptor->toString(), "1.23457e+06");
  f->value = 0.1f;
  EXPECT_EQ(f->descriptor->toString(), "0.1");
}

// --- value-tree forms -------------------------------------------------------------------------

TEST(NumericParameterValueTree, RoundTripsAndFallsBackToTheClampedDefault) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("i", 1, 20, 4, ""));
  std::unique_ptr<Bound<bool>> b(makeBound<bool>("b", false, true, false, ""));
  std::unique_ptr<Bound<float>> f(makeBound<float>("f", 0, 1, 0.5f, ""));
  sysutils::DatObject iNode, bNode, fNode;
  i->value = 17;
  b->value = true;
  f->value = 0.75f;
  i->descriptor->saveToDatobject(iNode);
  b->descriptor->saveToDatobject(bNode);
  f->descriptor->saveToDatobject(fNode);
  // Zeroing the values before reading proves that readFromDatobject restores them instead of
  // leaving them unchanged.
  i->value = 0;
  b->value = false;
  f->value = 0;
  i->descriptor->readFromDatobject(iNode);
  b->descriptor->readFromDatobject(bNode);
  f->descriptor->readFromDatobject(fNode);
  EXPECT_EQ(i->value, 17);
  EXPECT_TRUE(b->value);
  EXPECT_EQ(f->value, 0.75f);

  // A node without a value gives the default.
  i->descriptor->readFromDatobject(sysutils::DatObject());
  // An empty node falls back to the default 4, which already lies inside 1..20.
  EXPECT_EQ(i->value, 4);

  // A value of another type is converted (a float truncated), then clamped.
  sysutils::DatObject floatNode;
  floatNode.setValue(7.9f);
  i->descriptor->readFromDatobject(floatNode);
  // 7.9f is truncated to 7, not rounded, and the later 250.0f is clamped to the maximum 20.
  EXPECT_EQ(i->value, 7);
  floatNode.setValue(250.0f);
  i->descriptor->readFromDatobject(floatNode);
  EXPECT_EQ(i->value, 20);
}

// --- help texts -------------------------------------------------------------------------------

TEST(NumericParameterHelp, NamesValueRangeAndDescription) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("max_downscale", 1, 20, 20, "maximum image downscale factor"));
  std::unique_ptr<Bound<bool>> b(makeBound<bool>("use_gpu", false, true, true, "draw on the GPU"));
  std::unique_ptr<Bound<float>> f(makeBound<float>("weight", 0, 1.5f, 0.25f, "blend weight"));
  // Help text is "name=value [min, max] description"; bools print as 0 and 1, and floats use the
  // same short stream form as toString.
  EXPECT_EQ(i->descriptor->getHelpText(), "max_downscale=20 [1, 20] maximum image downscale factor");
  EXPECT_EQ(b->descriptor->getHelpText(), "use_gpu=1 [0, 1] draw on the GPU");
  EXPECT_EQ(f->descriptor->getHelpText(), "weight=0.25 [0, 1.5] blend weight");
  EXPECT_EQ(f->descriptor->getValueText(), "weight=0.25");
  EXPECT_EQ(i->descriptor->getNextClickHelpText(), "");
}

// --- slider mapping ---------------------------------------------------------------------------

struct SliderCase {
  const char* name;
  float position;
  int intMin, intMax, intExpected;
};

// An int slider sets min + position * (max - min) + 0.5 and truncates: 1 + 0.5 * 19 + 0.5 = 11,
// while position 2 over 0..10 gives 20.5, so 20 stays outside the range.
TEST(NumericParameterSlider, IntRoundsHalfUpWithoutClamping) {
  const SliderCase cases[] = {
      {"middle of 1..20", 0.5f, 1, 20, 11},
      {"start", 0.0f, 1, 20, 1},
      {"end", 1.0f, 1, 20, 20},
      {"beyond the end is not clamped", 2.0f, 0, 10, 20},
      {"negative result truncates toward zero", 0.4f, -10, -5, -7},  // -10 + 2 + 0.5 = -7.5
      {"reversed range", 0.25f, 10, 0, 8},                          // 10 - 2.5 + 0.5 = 8.0
  };
  for (const SliderCase& c : cases) {
    // The default is intMin, so the value starts at the minimum before the slider is set.
    std::unique_ptr<Bound<int>> i(makeBound<int>("i", c.intMin, c.intMax, c.intMin, ""));
    i->descriptor->setLinearValue(c.position);
    EXPECT_EQ(i->value, c.intExpected) << c.name;
  }
}

TEST(NumericParameterSlider, PositionsOfValues) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("i", 1, 20, 11, ""));
  // The position is (value - min) / (max - min), here (11 - 1) / 19; the flat range 3..3 gives 0.5
  // instead of dividing by zero.
  EXPECT_FLOAT_EQ(i->descriptor->getLinearValue(), 10.0f / 19.0f);
  std::unique_ptr<Bound<int>> flat(makeBound<int>("flat", 3, 3, 3, ""));
  EXPECT_EQ(flat->descriptor->getLinearValue(), 0.5f);
  std::unique_ptr<Bound<float>> f(makeBound<float>("f", 0, 2, 0, ""));
  // A float slider maps linearly without rounding: 0 + 0.25 * 2 = 0.5, and -1 gives -2 unclamped.
  f->descriptor->setLinearValue(0.25f);
  EXPECT_EQ(f->value, 0.5f);
  f->descriptor->setLinearValue(-1.0f);
  EXPECT_EQ(f->value, -2.0f);
  f->value = 1.5f;
  EXPECT_EQ(f->descriptor->getLinearValue(), 0.75f);
  EXPECT_TRUE(f->descriptor->hasLinearRange());
  const vect4<float> aux = f->descriptor->getLinearAux();
  // The four components of the aux vector are expected to sum to zero.
  EXPECT_EQ(aux.x + aux.y + aux.z + aux.w, 0.0f);
}

TEST(NumericParameterSlider, BoolSwitchesPastTheMiddle) {
  // A position above 0.5 selects max and any other position selects min, so 0.5 itself stays at
  // min.
  struct Case {
    bool min, max;
    float position;
    bool expected;
  };
  const Case cases[] = {
      {false, true, 0.6f, true},  {false, true, 0.5f, false}, {false, true, 0.4f, false},
      {true, false, 0.4f, true},  {true, false, 0.6f, false}, {true, true, 0.9f, true},
  };
  for (const Case& c : cases) {
    // The default is the opposite of the expected result, so a setLinearValue that changed nothing
    // fails the case.
    std::unique_ptr<Bound<bool>> b(makeBound<bool>("b", c.min, c.max, !c.expected, ""));
    b->descriptor->setLinearValue(c.position);
    EXPECT_EQ(b->value, c.expected) << c.min << c.max << " at " << c.position;
  }
  std::unique_ptr<Bound<bool>> b(makeBound<bool>("b", false, true, true, ""));
  EXPECT_EQ(b->descriptor->getLinearValue(), 1.0f);
  EXPECT_EQ(b->descriptor->getValueText(), "b=1");
}

// --- defaults and click editing ---------------------------------------------------------------

TEST(NumericParameterDefaults, DefineAndSetDefaultStoreTheDefault) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("i", 1, 20, 9, ""));
  EXPECT_EQ(i->value, 9);
  i->value = 3;
  // setDefault restores the default that define stored, after a direct change to the value.
  i->descriptor->setDefault();
  EXPECT_EQ(i->value, 9);
  EXPECT_EQ(i->descriptor->getTypeName(), "int");
}

TEST(NumericParameterClicks, AreNoImageParameters) {
  std::unique_ptr<Bound<int>> i(makeBound<int>("i", 1, 20, 9, ""));
  // Pointer and brush input have no effect on a numeric parameter: the value stays 9 and rollback
  // reports nothing to undo.
  i->descriptor->click({4, 4}, KParameterEditBrush);
  i->descriptor->move({4, 4}, KParameterEditBrush);
  i->descriptor->displace(1, 1);
  EXPECT_EQ(i->value, 9);
  EXPECT_FALSE(i->descriptor->rollback());
  EXPECT_FALSE(i->descriptor->isImageParameter());
  EXPECT_FALSE(i->descriptor->supportsEditMode(KParameterEditBrush));
  EXPECT_TRUE(i->descriptor->isReady());
}

}  // namespace
}  // namespace algotest
