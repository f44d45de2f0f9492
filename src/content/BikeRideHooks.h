#pragma once
// The executable's bike options and summary fields: --input FILE, speed=, gear=, distance=,
// grounded=.
void RegisterBikeRideHooks();
