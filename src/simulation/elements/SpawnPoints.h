// The callbacks the two stick figures' spawn points (SPAWN, SPAWN2) share: one spawn
// point a figure at a time, the one its record names.
#pragma once

struct Stickman;

// Whether a spawn point of the figure may be made: only while it has none.
bool SpawnPointAllowed(const Stickman &figure);
// The record follows its spawn point: set when particle i becomes the figure's spawnType
// while none is recorded, cleared when the recorded one is removed or becomes something
// else (to), so that the respawn never reads a freed slot.
void FollowSpawnPoint(Stickman &figure, int spawnType, int i, int to);
