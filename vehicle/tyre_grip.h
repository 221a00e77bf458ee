#pragma once
// The grip of one set of tyres on each surface: put it on the object holding a
// bus's tyre set (its road tyres, its ice tyres). The wheels roll on whichever
// set is shown, so swapping the shown set swaps the grip.
#include "engine/core/component.h"
#include "vehicle/tyre_model.h"

namespace vehicle {

class TyreGrip : public engine::Component, public SurfaceGrip {};

}  // namespace vehicle
