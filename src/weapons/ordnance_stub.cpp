// Stand-ins for the ordnance the artillery and the gun stations fire, until
// it is built: the rows they use, no drag, no projectiles.
#include "weapons/weapons.h"

int wpWeaponFacts(int32_t weapon, WpWeaponFacts* out) {
  struct Row {
    int32_t id;
    WpWeaponFacts facts;
  };
  static const Row kRows[] = {
      {132, {360000, 1000, 200, 0, 91, 0x13A10}},  {143, {284400, 2100, 250, 0, 1, 0x53A10}},
      {144, {216000, 1166, 125, 0, 1, 0}},         {145, {216000, 2333, 250, 0, 1, 0}},
      {146, {180000, 4600, 500, 0, 1, 0x53A10}},   {149, {288000, 20000, 3000, 0, 1, 0x53A10}},
  };
  for (const Row& r : kRows)
    if (r.id == weapon) {
      if (out) *out = r.facts;
      return 0;
    }
  return -1;
}

double wpDragDeceleration(double, int32_t, double) { return 0.0; }

int wpSpawnArtilleryShell(int32_t, int32_t, const WorldVector*, const WorldVector*, uint32_t, int32_t, SceneNode*) {
  return -1;
}

int wpSpawnStationShot(const WpStationShot*) { return -1; }
