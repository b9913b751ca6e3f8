// The field's own ground and sky models (GRND3D and SKY3D of the terrain
// archive), drawn by the renderer: the sky model's first node is the earth
// disk, the next the horizon band, the one after that the cloud layer.
#pragma once

struct PackFile;
struct SceneNode;

// Loads both models from the terrain archive (replacing earlier ones): 1
// when the sky model was found, else 0.
int wdLoadFieldModels(PackFile* archive);
void wdFreeFieldModels();
SceneNode* wdGetSkyModel();
SceneNode* wdGetGroundModel();
