#pragma once
// The analytics back ends. Both keep their events in one local file, one JSON
// line per event: {"t": seconds since start, "name": "...", "via": "analytics"}
// ("via" names the back end). No player data goes in. Nothing leaves the
// machine; `busway --events` summarises the file.
#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace adservice {

class EventLog {
 public:
  // Adds one event. Throws std::runtime_error when the file cannot be written.
  void append(std::string_view via, std::string_view name);

  // An empty path (the default) means events.jsonl beside the progress
  // database; while the store has no database, events are not kept.
  void set_path(std::filesystem::path path) { path_ = std::move(path); }
  std::filesystem::path path() const;

 private:
  std::filesystem::path path_;
};

// The process-wide log both back ends write to.
EventLog& event_log();

// The first back end: plain named events.
void send_event(std::string_view name);
// The second back end: design events reported by the ad service.
void send_design_event(std::string_view name);

// Prints how often each event name occurs in the log at `path`, most frequent
// first. Returns 0, or 1 when the file cannot be read.
int print_event_report(std::ostream& out, const std::filesystem::path& path);

}  // namespace adservice
