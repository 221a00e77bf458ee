/*
 * Checks which links count as web links and how an accepted one is handed to the system's browser.
 * open_url() applies the same filter as is_web_link() before it records or launches anything. The
 * headless switch and the list of opened links are shared by the whole process, so each test that
 * opens a link sets the mode itself, and the one that really launches turns headless back on.
 */
#include "engine/frame/application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(OpenLink, OnlyWebLinksAreOpened) {
  // The scheme may be in capitals, and a port, query, fragment or percent escapes are fine.
  for (const char* link : {"https://play.busway.example/developer", "http://example.com",
                           "HTTPS://Example.com/a?b=c#d", "https://example.com:8080/x%20y"}) {
    EXPECT_TRUE(engine::Application::is_web_link(link)) << link;
  }
  // Refused are option-like words, paths, other schemes, links without a host or its two slashes,
  // and spaces or control characters anywhere.
  for (const char* link :
       {"--manual", "-h", "file:///etc/passwd", "javascript:alert(1)", "/home/player/.bashrc",
        "~/notes", "ftp://example.com", "mailto:a@example.com", "https://", "https:///etc",
        "https:example.com", "https://example.com/a b", "https://example.com/\nrm",
        "https://example.com/\t", " https://example.com", "", "data:text/html,<b>x</b>"}) {
    EXPECT_FALSE(engine::Application::is_web_link(link)) << link;
  }
  // Every character here is acceptable, so the length of 3020 alone gets it refused.
  EXPECT_FALSE(engine::Application::is_web_link("https://example.com/" + std::string(3000, 'a')));
}

TEST(OpenLink, RefusedLinksAreNeitherRecordedNorLaunched) {
  engine::Application::set_headless(true);
  // Counted relative to what earlier tests in the same process may have opened.
  const size_t before = engine::Application::opened_urls().size();
  engine::Application::open_url("--manual");
  engine::Application::open_url("file:///etc/passwd");
  EXPECT_EQ(engine::Application::opened_urls().size(), before);
  engine::Application::open_url("https://example.com/");
  ASSERT_EQ(engine::Application::opened_urls().size(), before + 1);
  EXPECT_EQ(engine::Application::opened_urls().back(), "https://example.com/");
}

// A stand-in xdg-open first on PATH writes its arguments into a pipe, which the
// test reads: that waits for the launch without any clock.
TEST(OpenLink, BrowserGetsTheLinkAloneAndLeavesNoChildBehind) {
  std::string pattern = testing::TempDir() + "open-link-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path pipe = dir / "args";
  // The pipe must exist before the script runs, or the shell's redirection would create an
  // ordinary file and the read below would not wait.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path fake = dir / "xdg-open";
  // printf repeats its format for each argument, so the output is the argument count followed by
  // every argument, each ended by "|". Streaming a path adds double quotes, which the shell needs
  // around the file name.
  std::ofstream(fake) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << pipe << "\n";
  fs::permissions(fake, fs::perms::owner_all);
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

  engine::Application::set_headless(false);
  // The "$(id)" must arrive literally, which shows that no shell expanded the link.
  engine::Application::open_url("https://example.com/a?b=1&c=$(id)");
  engine::Application::set_headless(true);
  setenv("PATH", old_path.c_str(), 1);

  // Opening the pipe blocks until the script opens its end, and reading ends when the script
  // closes it.
  std::ifstream in(pipe);
  const std::string args{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(args, "1|https://example.com/a?b=1&c=$(id)|");
  int status = 0;
  // With WNOHANG, 0 would mean a child still running and a positive value one just reaped; only -1
  // with ECHILD means there are no children.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "a child is left to reap";
  EXPECT_EQ(errno, ECHILD);
  fs::remove_all(dir);
}

}  // namespace
