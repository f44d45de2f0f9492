#pragma once
// Registers every scene, template and executable hook the game has. Safe to call more than once.
void RegisterAllContent();

// The scene the executable starts in when no --scene is given.
const char* DefaultSceneName();
