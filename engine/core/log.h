#pragma once
// Diagnostic output. Game log lines ("win game", "time out", ...) go through
// log_line; engine problems through warn and log_error. Every line reaches the
// log file when one is set; the terminal shows those at or above its level.
// QA scripts read the game lines back.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

void log_line(std::string_view line);  // info
void warn(std::string_view message);
void log_error(std::string_view message);

// The game lines kept in memory for QA expectations and the autopilot: the newest
// kKeptLogLines, numbered from the process's first line on, so that a reader asks for
// what came after the line it saw last. A long session's log stays this size.
constexpr std::size_t kKeptLogLines = 10000;
// How many lines have been written: the number the next line gets.
std::size_t logged_count();
// The kept lines numbered `first` and later, oldest first.
std::vector<std::string> logged_since(std::size_t first);
// The number of the first kept line from `first` on that reads `line`, if any.
std::optional<std::size_t> find_logged(std::string_view line, std::size_t first);
// Appends to path from now on; false when it cannot be opened for writing.
bool set_log_file(const std::filesystem::path& path);
void set_log_to_stderr(bool enabled);
// Lines below this level stay off the terminal (they still reach the log file).
void set_terminal_level(LogLevel level);

}  // namespace engine
