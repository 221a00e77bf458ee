#pragma once
// QA scripts: plain-text play-throughs that drive the headless game and check
// what a player would see, line by line.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace busway {

struct ScriptResult {
  bool passed = true;
  std::string message;  // "file:line: the line: what was found instead"
};

// A file that is not a readable, non-empty script fails without running anything.
ScriptResult run_qa_script(const std::filesystem::path& file);
// Checks every line's command and arguments, without running any of them.
ScriptResult check_qa_script_text(const std::string& text, const std::string& file_label);
ScriptResult run_qa_script_text(const std::string& text, const std::string& file_label);

}  // namespace busway
