#include "engine/audio/synth.h"

#include <malloc.h>

#include <exception>
#include <future>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine::synth {
namespace {

std::vector<Recipe>& recipes() {
  static std::vector<Recipe> all;
  return all;
}

}  // namespace

bool add_recipes(std::span<const Recipe> more) {
  recipes().insert(recipes().end(), more.begin(), more.end());
  return true;
}

std::vector<ClipInfo> clips() {
  std::vector<ClipInfo> out;
  for (const Recipe& r : recipes()) out.push_back({r.name, r.loop});
  return out;
}

namespace {
std::vector<std::int16_t> render(const Recipe& r) {
  Track t(r.seconds, r.loop);
  r.fill(t);
  return finish(t, r.peak);
}
}  // namespace

std::vector<std::int16_t> render(std::string_view name) {
  for (const Recipe& r : recipes())
    if (name == r.name) return render(r);
  return {};
}

// Synthesising takes a good part of start-up (the music most), so it runs on a worker while
// the window opens and the title card shows; a clip read before it is made waits for it. The
// worker only reads the recipes, which are all added before the game starts.
void register_clips() {
  static const std::future<void> worker = [] {
    using Samples = std::vector<std::int16_t>;
    auto made = std::make_shared<std::vector<std::promise<Samples>>>(recipes().size());
    for (size_t i = 0; i < recipes().size(); ++i)
      AudioClip::get(recipes()[i].name)
          ->set_samples_later((*made)[i].get_future().share(), kSampleRate);
    return std::async(std::launch::async, [made] {
      for (size_t i = 0; i < made->size(); ++i) {
        try {
          (*made)[i].set_value(render(recipes()[i]));
        } catch (...) {
          (*made)[i].set_exception(std::current_exception());
        }
      }
      // The worker's scratch tracks were freed into its own heap arena: give them back.
      malloc_trim(0);
    });
  }();
  (void)worker;
}

std::vector<std::uint8_t> wav_file(const std::vector<std::int16_t>& samples, int sample_rate) {
  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* s) { out.insert(out.end(), s, s + 4); };
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  put(36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);               // format block size
  put(1, 2);                // PCM
  put(1, 2);                // mono
  put(sample_rate, 4);      // frames a second
  put(sample_rate * 2, 4);  // bytes a second
  put(2, 2);                // bytes a frame
  put(16, 2);               // bits a sample
  tag("data");
  put(data_bytes, 4);
  out.resize(out.size() + data_bytes);
  std::uint8_t* data = out.data() + out.size() - data_bytes;
  for (std::int16_t s : samples) {
    *data++ = static_cast<std::uint8_t>(s & 0xff);  // little-endian
    *data++ = static_cast<std::uint8_t>((s >> 8) & 0xff);
  }
  return out;
}

float engine_pitch(float engine_speed) {
  return 1.0f + 1.6f * std::clamp(engine_speed, 0.0f, 1.0f);
}

}  // namespace engine::synth
