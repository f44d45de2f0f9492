#pragma once
// The executable's city summary fields: wanted=, police_chasing=, km=.
void RegisterCityRideHooks();
