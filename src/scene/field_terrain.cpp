#include "scene/field_terrain.h"

#include "scene/draw_2d.h"

#include "platform/os/pf_path.h"
#include "scene/field_models.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "core/pack.h"

#include <cstdio>
#include <cstring>

namespace {

struct FieldTerrain {
  PackFile* terrain;
  PackFile* textures;
};
FieldTerrain gField;

// Without a tower the viewer looks north from 1,000 feet above the ground
// at the map's centre.
void placeViewer() {
  if (!gObserverNode || vwPlaceTowerView(0, 1) == 0) return;
  WorldVector p = {0, 0, 0};
  int32_t ground = obGroundHeight(&p);
  p.y = (ground == OB_NO_HEIGHT || ground < 0 ? 0 : ground) + 120000;
  AngleTriple a = {0, -1820, 0};
  obSetPosition(gObserverNode, &p);
  obSetOrientation(gObserverNode, &a);
  vwSetFixedCamera(0, gObserverNode, nullptr, nullptr);
}

}  // namespace

// The archive as the disk spells it (names come in either case).
static PackFile* openCaseBlind(const char* name) {
  char path[256];
  if (pfResolvePath(name, path, sizeof path) < 0) return nullptr;
  return pkOpen(path, 0);
}

int wdOpenTerrain(const char* archive, const char* field) {
  wdCloseTerrain();
  gField.terrain = openCaseBlind(archive);
  if (!gField.terrain) return 0;
  int loaded = trLoadMaps(gField.terrain);
  // The 2D client's field has neither textures nor the ground and sky models.
  if (!vwSpanDrawing()) {
    char textures[300];
    snprintf(textures, sizeof textures, "%s.TEX", field);
    gField.textures = openCaseBlind(textures);
    trLoadFieldTextures(gField.textures, 0);
    wdLoadFieldModels(gField.terrain);
  }
  vwSetSkyFlags(96);
  vwSetSkyDetail(1, 3);
  vwSetClock(14, 0, 0);
  vwEnableGroundCover(1);
  placeViewer();
  vwUpdateViews();
  return loaded;
}

void wdCloseTerrain() {
  vwEnableGroundCover(0);
  wdFreeFieldModels();
  trFreeFieldTextures();
  trFreeTerrain();
  pkClose(gField.terrain);
  pkClose(gField.textures);
  gField = FieldTerrain{};
}

PackFile* wdGetFieldArchive() { return gField.terrain; }
PackFile* wdGetFieldTexArchive() { return gField.textures; }
