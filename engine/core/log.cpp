#include "engine/core/log.h"

#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogSinks {
  std::vector<std::string> lines;
  std::ofstream file;
  bool to_stderr = true;
  LogLevel terminal_level = LogLevel::info;
};

LogSinks& sinks() {
  static LogSinks instance;
  return instance;
}

void write(LogLevel level, std::string_view text) {
  LogSinks& s = sinks();
  if (s.to_stderr && level >= s.terminal_level) std::cerr << text << '\n';
  if (s.file.is_open()) s.file << text << std::endl;
}

}  // namespace

void log_line(std::string_view line) {
  sinks().lines.emplace_back(line);
  write(LogLevel::info, line);
}

void warn(std::string_view message) {
  write(LogLevel::warning, std::string("warning: ") + std::string(message));
}

void log_error(std::string_view message) {
  write(LogLevel::error, std::string("error: ") + std::string(message));
}

const std::vector<std::string>& logged_lines() {
  return sinks().lines;
}

bool set_log_file(const std::filesystem::path& path) {
  sinks().file.open(path, std::ios::app);
  return sinks().file.is_open();
}

void set_log_to_stderr(bool enabled) {
  sinks().to_stderr = enabled;
}

void set_terminal_level(LogLevel level) {
  sinks().terminal_level = level;
}

}  // namespace engine
