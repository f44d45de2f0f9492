#pragma once
// Summary fields of the city traffic: `traffic=` cars the traffic drives, `police=` police cars
// out in the city.
void RegisterTrafficHooks();
