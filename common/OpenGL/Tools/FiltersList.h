// The filters a mask-painting tool offers its menu: adjustments, or brush types.
#pragma once

#include <map>
#include <string>
#include <vector>

// One parameter of a filter: its current value and the value it starts from.
struct TFilterParameter {
  float value = 0.0f;
  float defaultValue = 0.0f;
};

// One filter; the menus use the parameter named "1", made with its defaults when absent.
struct TFilterInfo {
  std::map<std::string, TFilterParameter> parameters;

  TFilterParameter& mainParameter() { return parameters["1"]; }
};

// The tool's filters; the index in the vector is the filter's parameter id in the menus.
struct FiltersList {
  std::vector<TFilterInfo> filters;
  int firstValue = 0;
  int secondValue = 0;
  std::string name;
};
