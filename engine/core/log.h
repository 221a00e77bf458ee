#pragma once
// Diagnostic output. Game log lines ("win game", "time out", ...) go through
// log_line; engine problems through warn and log_error. Every line reaches the
// log file when one is set; the terminal shows those at or above its level.
// QA scripts read the game lines back.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

void log_line(std::string_view line);  // info
void warn(std::string_view message);
void log_error(std::string_view message);

// Every log_line written since the process started (QA expectations read it).
const std::vector<std::string>& logged_lines();
// Appends to path from now on; false when it cannot be opened for writing.
bool set_log_file(const std::filesystem::path& path);
void set_log_to_stderr(bool enabled);
// Lines below this level stay off the terminal (they still reach the log file).
void set_terminal_level(LogLevel level);

}  // namespace engine
