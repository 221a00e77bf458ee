/*
 * Shares one clip object per name and gives clips their samples, either at once or through a
 * future that the first read waits for. Length is derived from sample count and rate. The table of
 * clips holds its own reference, so a clip made by name lasts for the process.
 */
#include "engine/audio/audio_clip.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {
namespace {

float seconds_of(const std::vector<std::int16_t>& samples, int sample_rate) {
  return sample_rate > 0 ? static_cast<float>(samples.size()) / sample_rate : 0.0f;
}

}  // namespace

void AudioClip::set_samples(std::vector<std::int16_t> samples, int sample_rate) {
  // Drops a pending future, whose samples would otherwise replace these at the next read.
  being_made_ = {};
  samples_ = std::move(samples);
  sample_rate_ = sample_rate;
  set_length(seconds_of(samples_, sample_rate));
}

void AudioClip::set_samples_later(std::shared_future<std::vector<std::int16_t>> samples,
                                  int sample_rate) {
  being_made_ = std::move(samples);
  sample_rate_ = sample_rate;
}

void AudioClip::take_made_samples() const {
  if (!being_made_.valid()) return;
  // Cleared before get(), so the samples are taken once, and if get() throws, later reads return
  // what the clip already had.
  const auto made = std::exchange(being_made_, {});
  samples_ = made.get();
  length_ = seconds_of(samples_, sample_rate_);
}

std::shared_ptr<AudioClip> AudioClip::get(std::string_view name) {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  auto it = clips.find(name);
  if (it != clips.end()) return it->second;
  auto clip = std::make_shared<AudioClip>(std::string(name));
  clips.emplace(std::string(name), clip);
  return clip;
}

void FieldCodec<std::shared_ptr<AudioClip>>::load(std::shared_ptr<AudioClip>& v,
                                                  const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) return v.reset();
  if (!j.is_string() || j.get<std::string>().empty())
    LoadContext::fail("expected a clip name, found " + json_kind(j));
  v = AudioClip::get(j.get<std::string>());
}

}  // namespace engine
