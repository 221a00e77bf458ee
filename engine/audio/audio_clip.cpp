#include "engine/audio/audio_clip.h"

#include <map>

namespace engine {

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
