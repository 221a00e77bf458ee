/*
 * Keeps a function pointer to the context's provider and calls it on each lookup; a lookup before
 * one is installed throws std::logic_error.
 */
#include "engine/time/time_context.h"

#include <stdexcept>

namespace engine {
namespace {
TimeContext& (*context_source)() = nullptr;
}  // namespace

TimeContext& time_context() {
  if (!context_source) throw std::logic_error("time_context: no frame has installed one");
  return context_source();
}

void set_time_context_source(TimeContext& (*source)()) {
  context_source = source;
}

}  // namespace engine
