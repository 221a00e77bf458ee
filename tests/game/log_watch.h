#pragma once
// Reads the diagnostic lines written since it was made.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

class LogWatch {
 public:
  LogWatch() : start_(engine::logged_count()) {}

  std::vector<std::string> lines() const { return engine::logged_since(start_); }
  int count(const std::string& line) const {
    auto l = lines();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }
  bool has(const std::string& line) const { return count(line) > 0; }
  // Lines that start with prefix, in order.
  std::vector<std::string> starting_with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

 private:
  size_t start_;
};
