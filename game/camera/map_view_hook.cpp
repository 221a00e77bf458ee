// The minimap view follows the bus picked in the garage.
#include "game/frontend/Bus_selection.h"
#include "mapview/map_view.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  mapview::MapView::selected_bus() = [] { return Bus_selection::counter; };
  return true;
}();

}  // namespace
