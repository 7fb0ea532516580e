// Registration of the path search's settings.
#include "algotest/algorithms/WireSelectionTool/FindWireByPathParameters.h"

namespace FindWires {

void FindWireByPathParameters::registerParameters() {
  // The base settings register first, then the drawn path and the flag that asks each traced wire
  // to continue in both directions.
  FindWireParameters::registerParameters();
  addParameter(user_provided_path)->define("user_provided_path", "the path with aproximate wire selection");
  addParameter(continue_wire)
      ->define("continue_wire", false, true, false, "if true try to continue given wire in both directions");
}

}  // namespace FindWires
