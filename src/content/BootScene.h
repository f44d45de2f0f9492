#pragma once
// The start-up scene: holds the GameStateManager.
void RegisterBootScene();
