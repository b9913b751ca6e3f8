// A field's terrain opened for a session: the terrain archive NAME.trn and
// its texture archive NAME.TEX, the terrain map, field textures, ground and
// sky models, the sky settings of a field and the viewer placed at field 1.
#pragma once

// 1 when the terrain archive was opened and its maps loaded; 0 leaves the
// session without terrain (the views then draw sky only).
int wdOpenTerrain(const char* archive, const char* field);
// Releases everything wdOpenTerrain took.
void wdCloseTerrain();
// The open terrain and texture archives (null when none).
struct PackFile* wdGetFieldArchive();
struct PackFile* wdGetFieldTexArchive();
