/*
 * Writes messages to stderr and an optional log file, and keeps the newest game lines in memory
 * for reading back. The three entry points share write, which applies the terminal level to stderr
 * alone; only log_line also stores its text. Stored lines are numbered from zero, and dropped
 * converts between such a number and an index into the deque.
 */
#include "engine/core/log.h"

#include <deque>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogSinks {
  std::deque<std::string> lines;  // the newest kKeptLogLines
  std::size_t dropped = 0;        // older lines no longer kept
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
  // std::endl flushes each line, so the file is current even if the process ends abruptly.
  if (s.file.is_open()) s.file << text << std::endl;
}

}  // namespace

void log_line(std::string_view line) {
  LogSinks& s = sinks();
  s.lines.emplace_back(line);
  if (s.lines.size() > kKeptLogLines) {
    s.lines.pop_front();
    // Rises with each pop, so dropped plus the kept size stays the total ever logged.
    ++s.dropped;
  }
  write(LogLevel::info, line);
}

void warn(std::string_view message) {
  write(LogLevel::warning, std::string("warning: ") + std::string(message));
}

void log_error(std::string_view message) {
  write(LogLevel::error, std::string("error: ") + std::string(message));
}

std::size_t logged_count() {
  return sinks().dropped + sinks().lines.size();
}

std::vector<std::string> logged_since(std::size_t first) {
  const LogSinks& s = sinks();
  // With 5 lines dropped, first = 8 skips 3 kept lines, while first = 2 starts at the oldest one
  // left.
  const std::size_t skip = first > s.dropped ? first - s.dropped : 0;
  if (skip >= s.lines.size()) return {};
  return {s.lines.begin() + static_cast<long>(skip), s.lines.end()};
}

std::optional<std::size_t> find_logged(std::string_view line, std::size_t first) {
  const LogSinks& s = sinks();
  for (std::size_t i = first > s.dropped ? first - s.dropped : 0; i < s.lines.size(); ++i)
    if (s.lines[i] == line) return s.dropped + i;
  return std::nullopt;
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
