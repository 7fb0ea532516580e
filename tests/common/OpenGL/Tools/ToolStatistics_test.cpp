// A tool's timed statistics event: opened at attach, closed at detach, with or without its parameters.
#include "ToolTest.h"

#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include <gmock/gmock.h>

#include <memory>

namespace mendora_test {
namespace {

using testing::ElementsAre;

// Names its event and counts how often it was attached in one parameter.
class CountingTool : public PhotoEditorToolCommon {
 public:
  // sendParameters becomes the map's enabled flag. withParameters decides whether initStatistic
  // fills the map at all; without it the map is left untouched.
  explicit CountingTool(bool sendParameters, bool withParameters) : m_send(sendParameters), m_with(withParameters) {}
  bool canUseTool(PhotoEditorHost*) override { return true; }
  void drawTool(bool) override {}
  double doToolAction(PhotoEditorAction::Action, double, double) override { return PhotoEditorAction::KNoValue; }
  // The event name is set on every path, which is why a tool without parameters still logs a bare
  // "Counting" event at attach and detach.
  void initStatistic() override {
    m_stat_name = "Counting";
    if (!m_with) return;
    m_stat_params["Uses"] = 1;
    m_stat_params["Mode"] = "fast";
    m_stat_params.enabled = m_send;
  }
  // This runs between attach and detach. The detach event then shows Uses=2 while the attach event
  // keeps Uses=1.
  void use() { m_stat_params["Uses"]++; }

 private:
  bool m_send;
  bool m_with;
};

class ToolStatistics : public ToolTest {
 protected:
  // rfind with position 0 only matches at the start, so this keeps the recorded calls that begin
  // with "logStatisticEvent", in the order they were made.
  std::vector<std::string> statisticCalls() {
    std::vector<std::string> found;
    for (const std::string& call : ui().calls())
      if (call.rfind("logStatisticEvent", 0) == 0) found.push_back(call);
    return found;
  }
  void attachUseDetach(bool send, bool with) {
    auto tool = std::make_unique<CountingTool>(send, with);
    tool->onAttachToPhotoEditor(&editor());
    if (with) tool->use();
    tool->onDetachFromPhotoEditor(true);
  }
};

TEST_F(ToolStatistics, AnEnabledMapTravelsWithBothEventsAndItsLaterValues) {
  attachUseDetach(true, true);
  EXPECT_THAT(statisticCalls(), ElementsAre("logStatisticEvent 1 Counting Mode=fast Uses=1",
                                            "logStatisticEvent 2 Counting Mode=fast Uses=2"));
}

// A cleared enabled flag suppresses both events, not just their parameters.
TEST_F(ToolStatistics, AMapWhoseFlagIsClearSendsNeitherEvent) {
  attachUseDetach(false, true);
  EXPECT_TRUE(statisticCalls().empty());
}

TEST_F(ToolStatistics, WithoutParametersBothEventsGoOutBare) {
  attachUseDetach(true, false);
  EXPECT_THAT(statisticCalls(), ElementsAre("logStatisticEvent 1 Counting", "logStatisticEvent 2 Counting"));
}

}  // namespace
}  // namespace mendora_test
