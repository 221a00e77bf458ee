#pragma once
// A sound asset by name ("sounds/horn.wav", relative to the content folder).
// One clip object per name is shared by every source that plays it; the
// backend decodes the file when it first plays it.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace engine {

class AudioClip {
 public:
  explicit AudioClip(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Seconds; 0 while unknown (a backend that decoded the file sets it).
  float length() const {
    take_made_samples();
    return length_;
  }
  void set_length(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }

  // Mono 16-bit samples for a clip made in code (empty for a file clip); sets the length.
  void set_samples(std::vector<std::int16_t> samples, int sample_rate);
  // The same, for samples still being made elsewhere: the first read waits for them.
  void set_samples_later(std::shared_future<std::vector<std::int16_t>> samples, int sample_rate);
  const std::vector<std::int16_t>& samples() const {
    take_made_samples();
    return samples_;
  }
  int sample_rate() const {
    take_made_samples();
    return sample_rate_;
  }

  // The shared clip of this name, made on first use.
  static std::shared_ptr<AudioClip> get(std::string_view name);

 private:
  // Read on the game's thread only; the maker hands its samples over through the future.
  void take_made_samples() const;

  std::string name_;
  mutable float length_ = 0.0f;
  mutable std::vector<std::int16_t> samples_;
  mutable int sample_rate_ = 0;
  mutable std::shared_future<std::vector<std::int16_t>> being_made_;
};

// A clip field is written as the clip's name, or null for none.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static std::string type_name() { return "clip"; }
  static void load(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace engine
