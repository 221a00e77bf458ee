// The command line as a player meets it: help, version, bad options, and the
// README's usage block, which must be what --help prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  // Stays -1 when the pipe could not be opened, and is -1 again when the command was ended by a
  // signal, so it matches none of the codes the tests expect.
  int status = -1;
  std::string out;  // stdout and stderr together
};

Outcome run_busway(const std::string& args) {
  const std::string command = std::string(BUSWAY_EXE) + " " + args + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
  // pclose waits for the command and returns a wait status, not the exit code: on Linux an exit
  // code of 2 comes back as 512 until WEXITSTATUS unpacks it.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// The fenced block that follows "Running the game by hand" in the README.
std::string readme_usage() {
  std::ifstream in(std::filesystem::path(BUSWAY_TEST_DATA) / "../../README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const size_t section = readme.find("## Running the game by hand");
  const size_t open = readme.find("```\n", section);
  // If no opening fence was found, open + 4 wraps round to 3 and this search may still find
  // something, so open itself is tested below before close is used. The 4 is the length of the
  // fence with its line break: with open at 100 and close at 150, the result is the 46 characters
  // from 104 on, last line break included.
  const size_t close = readme.find("```", open + 4);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos)
    return {};
  return readme.substr(open + 4, close - open - 4);
}

TEST(CommandLine, HelpListsEveryOptionAndSucceeds) {
  for (const char* flag : {"--help", "-h"}) {
    const Outcome run = run_busway(flag);
    EXPECT_EQ(run.status, 0) << flag;
    for (const char* option :
         {"--headless", "--script", "--trace", "--fresh-data", "--events", "--content-dir",
          "--verbose", "--version", "--resolution", "--benchmark"})
      EXPECT_NE(run.out.find(option), std::string::npos) << flag << " leaves out " << option;
  }
}

TEST(CommandLine, VersionPrintsTheGamesVersion) {
  const Outcome run = run_busway("--version");
  EXPECT_EQ(run.status, 0);
  // rfind from position 0 can match only at the very start, so this asks for a prefix.
  EXPECT_EQ(run.out.rfind("busway ", 0), 0u) << run.out;
}

TEST(CommandLine, BadOptionsFailWithAPointerToHelp) {
  for (const char* args :
       {"--nonsense", "--frames", "--resolution 12", "--windowed --fullscreen"}) {
    const Outcome run = run_busway(args);
    EXPECT_EQ(run.status, 2) << args;
    EXPECT_NE(run.out.find("busway --help"), std::string::npos) << args << ": " << run.out;
  }
}

TEST(CommandLine, LogOrTraceFileThatCannotBeWrittenStopsTheGame) {
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "plain-file";
  std::ofstream(file) << "x";
  // The path runs through a plain file as if it were a folder, which the system refuses to any
  // user; a missing write permission would not stop root.
  const std::string unwritable = (file / "busway.log").string();  // even root cannot
  for (const char* option : {"--log", "--trace"}) {
    const Outcome run =
        run_busway("--headless --frames 1 --data-dir " + (file.parent_path() / "cl-data").string() +
                   " " + option + " " + unwritable);
    EXPECT_EQ(run.status, 2) << option << ": " << run.out;
    EXPECT_NE(run.out.find(unwritable), std::string::npos) << option << ": " << run.out;
    EXPECT_NE(run.out.find("cannot write"), std::string::npos) << option << ": " << run.out;
  }
}

TEST(CommandLine, ReadmeUsageIsWhatHelpPrints) {
  const Outcome run = run_busway("--help");
  // Without this check, a missing block and an empty output would compare as equal.
  ASSERT_FALSE(readme_usage().empty()) << "no usage block in the README";
  EXPECT_EQ(readme_usage(), run.out);
}

}  // namespace
