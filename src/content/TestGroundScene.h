#pragma once
// "TestGround": a development scene to try the bike in: flat ground, a slope, a ramp and a
// wall, with bike 0 standing at the origin facing +Z.
void RegisterTestGroundScene();
