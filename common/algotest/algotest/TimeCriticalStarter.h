// Marks stretches of engine work during which background housekeeping should hold back.
#pragma once

namespace algotest {

// A scope object around time-critical work (building a line-removal mask); the undo writer thread
// polls isTimeCriticalInAction() and waits while any such scope, on any thread, is alive.
class TimeCriticalStarter {
 public:
  TimeCriticalStarter();
  ~TimeCriticalStarter();
  TimeCriticalStarter(const TimeCriticalStarter&) = delete;
  TimeCriticalStarter& operator=(const TimeCriticalStarter&) = delete;

  static bool isTimeCriticalInAction();
};

}  // namespace algotest
