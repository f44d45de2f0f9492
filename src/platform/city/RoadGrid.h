#pragma once
// A generated street grid: `cols` x `rows` crossings `spacing` apart from the origin along +X
// and +Z, every street two-way (one lane each way, right-hand traffic), a junction at each
// crossing linking every way on except straight back. For tests, benchmarks and a city
// without a drawn road network.
#include "platform/city/RoadGraph.h"

namespace engine {

RoadGraph MakeRoadGrid(int cols, int rows, float spacing, float speedLimit = 12.0f, float laneOffset = 2.0f);

}  // namespace engine
