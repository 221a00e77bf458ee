#include "engine/core/log.h"

#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogSinks {
  std::vector<std::string> lines;
  std::ofstream file;
  bool to_stderr = true;
};

LogSinks& sinks() {
  static LogSinks instance;
  return instance;
}

void write(std::string_view text) {
  LogSinks& s = sinks();
  if (s.to_stderr) std::cerr << text << '\n';
  if (s.file.is_open()) s.file << text << std::endl;
}

}  // namespace

void log_line(std::string_view line) {
  sinks().lines.emplace_back(line);
  write(line);
}

void warn(std::string_view message) { write(std::string("warning: ") + std::string(message)); }

const std::vector<std::string>& logged_lines() { return sinks().lines; }

void set_log_file(const std::filesystem::path& path) { sinks().file.open(path, std::ios::app); }

void set_log_to_stderr(bool enabled) { sinks().to_stderr = enabled; }

}  // namespace engine
