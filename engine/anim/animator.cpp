/*
 * Moves between named states according to boolean parameters, checked once a frame against a list
 * of transitions read from JSON. Starting enters the first listed state; after that the first
 * transition that fits wins, so list order is priority. Entering a state restarts its time.
 */
#include "engine/anim/animator.h"

#include "engine/reflect/registry.h"
#include "engine/time/clock.h"

namespace engine {

void FieldCodec<AnimatorTransition>::load(AnimatorTransition& v, const nlohmann::json& j,
                                          LoadContext& ctx) {
  if (!j.is_object())
    LoadContext::fail("expected {\"from\", \"to\", \"when\", \"is\"}, found " + json_kind(j));
  for (const auto& [key, value] : j.items()) {
    if (key == "from")
      FieldCodec<std::string>::load(v.from, value, ctx);
    else if (key == "to")
      FieldCodec<std::string>::load(v.to, value, ctx);
    else if (key == "when")
      FieldCodec<std::string>::load(v.when, value, ctx);
    else if (key == "is")
      FieldCodec<bool>::load(v.is, value, ctx);
    else
      LoadContext::fail("unknown transition key '" + key + "'");
  }
  // `from` may be missing, since empty matches any state.
  if (v.to.empty() || v.when.empty()) LoadContext::fail("a transition needs \"to\" and \"when\"");
}

void Animator::set_bool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::start() {
  if (!states.empty()) enter(states.front());
}

void Animator::update() {
  state_time_ += Time::delta_time() * speed;
  // At most one transition a frame, like a clip that must at least begin.
  for (const AnimatorTransition& t : transitions) {
    // Skipping the current state matters for an empty `from`: otherwise the transition would fire
    // again each frame while its bool matches and hold the state time at 0.
    if ((!t.from.empty() && t.from != state_) || t.to == state_) continue;
    // An unset parameter reads as false, so a transition with `is` false can fire without it.
    if (get_bool(t.when) != t.is) continue;
    enter(t.to);
    return;
  }
}

void Animator::enter(const std::string& state) {
  state_ = state;
  state_time_ = 0.0f;
}

REGISTER_COMPONENT(Animator, "Animator") {
  t.field("states", &Animator::states);
  t.field("transitions", &Animator::transitions);
  t.field("speed", &Animator::speed);
}

}  // namespace engine
