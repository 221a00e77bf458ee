/*
 * Appends analytics events to a local file as JSON lines and tallies them by name for a report.
 * send_event and send_design_event share one EventLog and differ just in their via tag. append
 * works out the path anew for each event, so a changed path takes effect at the next one. The
 * report reads the file directly and needs no EventLog.
 */
#include "adservice/event_log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "engine/time/clock.h"

namespace adservice {
namespace {

constexpr const char* kFileName = "events.jsonl";

// Time is rounded to three decimals: 12.34567 becomes 12345.67, then 12346, then 12.346.
std::string event_line(std::string_view via, std::string_view name) {
  // Milliseconds are plenty, and keep the lines short.
  const double t = std::round(engine::Time::real_time_since_startup() * 1000.0) / 1000.0;
  nlohmann::json event = {{"t", t}, {"name", name}, {"via", via}};
  return event.dump();  // throws on text that is not UTF-8
}

}  // namespace

std::filesystem::path EventLog::path() const {
  if (!path_.empty()) return path_;
  const std::filesystem::path db = engine::store().database_path();
  return db.empty() ? std::filesystem::path() : db.parent_path() / kFileName;
}

void EventLog::append(std::string_view via, std::string_view name) {
  const std::filesystem::path file = path();
  if (file.empty()) return;
  // Built before the file is opened, so a name that cannot be encoded throws without creating the
  // file.
  const std::string line = event_line(via, name);
  std::ofstream out(file, std::ios::app);
  if (!out) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
  out << line << '\n';
  // Pushes the buffer out now, so a full disk shows in the check below; the destructor would
  // swallow it.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

EventLog& event_log() {
  static EventLog log;
  return log;
}

void send_event(std::string_view name) {
  event_log().append("analytics", name);
}

void send_design_event(std::string_view name) {
  event_log().append("design", name);
}

int print_event_report(std::ostream& out, const std::filesystem::path& path) {
  std::error_code missing;
  if (!std::filesystem::exists(path, missing)) {
    out << path.string() << ": no events yet\n";
    return 0;
  }
  std::ifstream in(path);
  if (!std::filesystem::is_regular_file(path, missing) || !in) {
    out << "cannot read " << path.string() << '\n';
    return 1;
  }
  std::map<std::string, int> counts;
  int total = 0;
  int malformed = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    // With exceptions off a broken line comes back discarded, so one torn line does not end the
    // report.
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object() || !event.contains("name") ||
        !event["name"].is_string()) {
      ++malformed;
      continue;
    }
    ++counts[event["name"].get<std::string>()];
    ++total;
  }
  std::vector<std::pair<std::string, int>> rows(counts.begin(), counts.end());
  // The map hands rows over in name order and the stable sort keeps it for ties: a 2, b 5, c 2
  // prints b, a, c.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  out << path.string() << ": " << total << (total == 1 ? " event" : " events") << '\n';
  for (const auto& [name, count] : rows) out << "  " << count << "  " << name << '\n';
  if (malformed > 0) out << "  (" << malformed << " unreadable lines skipped)\n";
  return 0;
}

}  // namespace adservice
