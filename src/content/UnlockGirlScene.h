#pragma once
// The "UnlockGirl" scene: a night street with a small stage where the girl waits by the bike;
// its controller (UnlockGirlManager) opens the girl unlock popup, or on the first run the
// trial-bike intro with the trial bike on the stage.
void RegisterUnlockGirlScene();
