/*
 * Registers the label's fields and its set_text method, so that scene data can fill them and
 * bindings can call it.
 */
#include "engine/ui/text.h"

#include "engine/reflect/registry.h"

namespace engine {

void Text::describe(TypeBuilder<Text>& t) {
  describe_graphic(t);
  t.field("text", &Text::text)
      .field("font_size", &Text::font_size)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .method("set_text", &Text::set_text);
}

REGISTER_COMPONENT(Text, "Text") {
  Text::describe(t);
}

}  // namespace engine
