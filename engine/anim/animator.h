#pragma once
// An animation state machine driven by boolean parameters. The states and the
// transitions between them are scene data; the window backend plays the clip
// named by the current state, the headless run only tracks which state it is.
// A disabled animator is frozen: it neither follows transitions nor advances.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/field_codec.h"

namespace engine {

// Leave `from` (empty: any state) for `to` while bool `when` equals `is`.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string when;
  bool is = true;
};

template <>
struct FieldCodec<AnimatorTransition> {
  static std::string type_name() { return "transition"; }
  static void load(AnimatorTransition& v, const nlohmann::json& j, LoadContext&);
};

class Animator : public Component {
 public:
  std::vector<std::string> states;  // the first one is entered when the animator starts
  std::vector<AnimatorTransition> transitions;
  float speed = 1.0f;  // playback rate of the current state's clip

  void set_bool(std::string_view name, bool value);
  // False for a parameter that was never set.
  bool get_bool(std::string_view name) const;

  // Empty until the animator has started or when there are no states.
  const std::string& state() const { return state_; }
  // Seconds of scaled time spent in the current state, times `speed`.
  float state_time() const { return state_time_; }

  void start() override;
  void update() override;

 private:
  void enter(const std::string& state);

  std::map<std::string, bool, std::less<>> bools_;
  std::string state_;
  float state_time_ = 0.0f;
};

}  // namespace engine
