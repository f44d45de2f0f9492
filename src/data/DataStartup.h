#pragma once
// Start-up of the game data for the executable: the `--assets DIR` option (the data assets'
// folder, default the repository's data/), the save manager and the catalogue manager created
// before the first scene (so a new player's record is stored from the first run, and the
// catalogue is validated with errors logged), and the "coins" and "bikes" summary fields.
// Safe to call more than once.
void RegisterDataStartup();
