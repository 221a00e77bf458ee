/*
 * Registers the image's fields for scene data after those shared by graphics.
 */
#include "engine/ui/image.h"

#include "engine/reflect/registry.h"

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
  describe_graphic(t);
  t.field("sprite", &Image::sprite)
      .field("image_type", &Image::type)  // "type" names the component in scene files
      .field("fill_method", &Image::fill_method)
      .field("corner_radius", &Image::corner_radius)
      .field("fill_amount", &Image::fill_amount_)
      .method("set_fill_amount", &Image::set_fill_amount);
}

REGISTER_COMPONENT(Image, "Image") {
  Image::describe(t);
}

}  // namespace engine
