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

ScriptResult run_qa_script(const std::filesystem::path& file);
ScriptResult run_qa_script_text(const std::string& text, const std::string& file_label);

}  // namespace busway
