#pragma once
// A temporary boot scene for the splash's target: it holds the game-state manager and loads
// "Garage" (an empty scene of that name is registered when nobody else has one yet).
void RegisterTempBootScene();
