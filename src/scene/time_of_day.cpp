/*
 * Turns a running day clock into the light and colours of the scene, and keeps a patch of
 * ground-cover objects around the main camera. The clock yields a second of the day; vwUpdateSun
 * derives brightness, sun direction and light colour from it into gSky, and vwUpdateSkyColors
 * mixes these with the camera height and the cloud levels, so it has to run after vwUpdateSun. The
 * nodes that take the results sit in gStandard, filled by vwFindStandardObjects, and a null entry
 * there is skipped. vwHorizonColor reads back the shade left on one earth band.
 */
#include "scene/time_of_day.h"

#include "scene/draw_2d.h"

#include "render/color.h"
#include "render/view_light.h"
#include "scene/camera.h"
#include "scene/draw_object.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/views.h"
#include "platform/os/pf_time.h"
#include "core/steplog.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>

TimeOfDay gTimeOfDay = {14, 0, 14 * 60, 0, 0, 0};
int16_t gTimeScale = 1;
// The last two values are the ground cover's camera cell: INT32_MIN can't equal a cell computed
// from a position, so the first vwUpdateGroundCover with a camera places the cover.
SkyState gSky = {TD_DAY_BRIGHTNESS, {0, 16384, 0}, 190, 0xB4FFFF, 0xC8C8C8, 0, 0, 0, 0, 0, 0, 0, 5242880, 0, 0, 0, 3,
                 0, INT32_MIN, INT32_MIN};
StandardObjects gStandard;

namespace {

// The weight is clamped because callers pass sums that leave 0..255: d in vwUpdateSkyColors goes
// below 0 high up or under clouds, and e can pass 400 just below the cloud top.
uint32_t blend(int32_t k, uint32_t p, uint32_t q) { return coBlendRgb(k < 0 ? 0 : k > 255 ? 255 : k, p, q); }

enum : uint32_t {
  NIGHT_GLOW = 0x0F0000,
  DAY_GLOW = 0xC8C8C8,
  DUSK_GLOW = 0x4B2596,
  DAY_LIGHT = 0xB4FFFF,
  DUSK_LIGHT = 0x0050FF,
  SKY_BLUE = 0xFF8C00,
  WHITE = 0xFFFFFF,
  NOON_SUN = 0xFFF0DB,
  LIGHT_GREY = 0xBEBEBE,
  NIGHT_LIGHT = 0x808080,
  DEFAULT_HORIZON = 0xBF884C,
};

}  // namespace

// Wraps each part on its own, without carrying into the next: hour -1 becomes 23, minute 75
// becomes 15 with the hour unchanged. The tick count restarts at 0.
void vwSetClock(int32_t hour, int32_t minute, int32_t second) {
  hour %= 24, minute %= 60, second %= 60;
  if (hour < 0) hour += 24;
  if (minute < 0) minute += 60;
  if (second < 0) second += 60;
  gTimeOfDay = TimeOfDay{(int16_t)hour, (int16_t)minute, minute + 60 * hour, 0, (int16_t)second, 0};
}

void vwAdvanceClock() {
  ssLogStep("vwAdvanceClock");
  TimeOfDay& t = gTimeOfDay;
  t.ticks += 3 * gTimeScale;
  t.sixtieths = (int16_t)(t.sixtieths + 3 * gTimeScale);
  // Carries whole seconds, so a large time scale may pass several in one tick. At scale 1 a tick
  // adds 3 sixtieths and twenty ticks make a second.
  while (t.sixtieths >= 60) {
    t.sixtieths = (int16_t)(t.sixtieths - 60);
    if (++t.second < 60) continue;
    t.second = 0;
    if (++t.minute < 60) {
      t.minuteOfDay++;
      continue;
    }
    t.minute = 0;
    if (++t.hour >= 24) t.hour = 0;
    // Rebuilt from the hour instead of incremented, so it returns to 0 at midnight along with the
    // hour.
    t.minuteOfDay = t.hour * 60;
  }
}

void vwSetTimeScale(int32_t scale) { gTimeScale = (int16_t)scale; }

int32_t vwBrightnessAt(int32_t s) {
  if (s >= 21600 && s < 64800) return TD_DAY_BRIGHTNESS;
  // Dusk runs from 18:00 to 18:30 and loses 223, the gap between 255 and 32: at 18:15 (65700) it
  // gives 255 - 111 = 144. Dawn mirrors it from 5:30 to 6:00.
  if (s >= 64800 && s < 66600) return 255 + (64800 - s) * 223 / 1800;
  if (s >= 19800 && s < 21600) return 255 + (s - 21600) * 223 / 1800;
  return TD_NIGHT_BRIGHTNESS;
}

int vwFindStandardObjects() {
  vwForgetStandardObjects();
  StandardObjects& o = gStandard;
  // The first missing node ends the search with 0, before any flag is changed. The stars are
  // optional.
  if (!(o.earth = obFindNode("EARTH")) || !(o.sky = obFindNode("SKY")) || !(o.sun = obFindNode("SUN"))) return 0;
  o.stars = obFindNode("STARS00");
  for (SceneNode* n : {o.earth, o.sky, o.sun, o.stars})
    if (n) n->flags |= OB_NODE_HIDDEN | OB_NODE_UNLIT;
  // Cloud slot i takes the node numbered i. Only slots 0..9 have nodes of
  // their own: a slot whose number would name another slot's node (10..15
  // give CLOUD0..CLOUD5 again) stays empty, so no node is moved twice.
  for (int32_t i = 0; i < TD_CLOUD_SLOTS; i++) {
    SceneNode* n = obFindNumberedNode("CLOUD0", i);
    bool taken = false;
    for (int32_t j = 0; j < i; j++) taken = taken || o.clouds[j] == n;
    if (!n || taken) continue;
    o.clouds[i] = n;
    o.cloudBase[i] = n->position;
    n->flags |= OB_NODE_HIDDEN;
    obSetPartAttribute(n, 0, 0);
  }
  for (int32_t i = 0; i < TD_COVER_SLOTS; i++) o.cover[i] = obFindNthNode("GCOBJ", i);
  static const char* const kTemplates[4] = {"GCA00", "GCB00", "GCC00", "GCD00"};
  // The row is the surface kind and the column the variant; vwUpdateGroundCover indexes the table
  // as [kind][variant].
  for (int32_t r = 0; r < TD_COVER_TEMPLATES; r++)
    for (int c = 0; c < 4; c++) o.templates[r][c] = obFindNumberedNode(kTemplates[c], r);
  return 1;
}

void vwForgetStandardObjects() { gStandard = StandardObjects{}; }

int32_t vwSetSkyFlags(int32_t flags) {
  // An upper level of 0 stands for "no cloud layer" in vwUpdateSkyColors, which tests it before
  // using either level.
  if (!(flags & 0x1)) gSky.lowerCloud = gSky.upperCloud = 0;
  else if (flags & 0x20) gSky.lowerCloud = 600000, gSky.upperCloud = 720000;
  else gSky.lowerCloud = 960000, gSky.upperCloud = 1080000;
  gSky.fogRange = 5242880;
  gSky.cloudsEnabled = (flags & 0x10) != 0;
  return flags & 0x20;
}

void vwSetSkyDetail(int32_t showSkyParts, int32_t type) {
  static const int8_t kDetail[4] = {6, 5, 4, 4};
  static const int8_t kEvery[4] = {8, 4, 2, 1};
  if (type < 0 || type > 3) type = 3;
  gSky.skyType = type;
  if (Camera* c = vwGetCamera(0)) obSetCameraDetail(c, kDetail[type]);
  if (SceneNode* earth = gStandard.earth) {
    // Band b is part 4 + b. Unless vwSpanDrawing() asks for all, type 0 shows bands 0 and 8, type
    // 1 shows 0, 8 and 12, and type 3 shows all but 4 to 6, which are hidden at every type.
    for (int32_t band = 0; band < 15; band++) {
      // The 2D client's sea below the horizon is the earth itself: all of it.
      bool shown = vwSpanDrawing() || (band % kEvery[type] == 0 && (band < 4 || band > 6));
      ModelPolygon* found[64];
      int32_t n = obCollectParts(earth, 4 + band, found, 64);
      for (int32_t i = 0; i < n; i++) shown ? obShowPolygon(found[i]) : obHidePolygon(found[i]);
    }
  }
  if (SceneNode* sky = gStandard.sky) {
    static const int8_t kParts[4] = {1, 2, 3, 3};
    for (int32_t part = 1; part <= 3; part++) {
      if (showSkyParts && part <= kParts[type]) obShowPart(sky, part);
      else obHidePart(sky, part);
    }
  }
}

// Turning the cover on just sets the switch; showing and placing the slots is left to
// vwUpdateGroundCover.
void vwEnableGroundCover(int32_t on) {
  if (!on)
    for (SceneNode* n : gStandard.cover)
      if (n) trRemoveObject(n), n->flags |= OB_NODE_HIDDEN;
  gSky.groundCover = on;
}

void vwUpdateSun() {
  int32_t s = vwSecondOfDay();
  gSky.brightness = (int16_t)vwBrightnessAt(s);
  // An hour is 2730 angle units, so a day makes 65520, nearly a full turn; the cast wraps
  // afternoon angles. The vector starts straight down at midnight, is level near 6:00 and points
  // up at noon.
  AngleTriple a = {(int16_t)(-s * 2730 / 3600), 0, 0};
  ShortVector sun = {0, -16384, 0};
  obRotateAngleVector(&sun, &a);
  gSky.sun = sun;
  if (gStandard.sun) obSetOrientation(gStandard.sun, &a);
  int32_t y = std::abs((int32_t)sun.y);
  // Below 2048 (an eighth of 16384, about 7 degrees from the horizon) the colours shift toward
  // dusk. With y = 1024 the blend weight is 100, sunLevel 95 and the last obSetLight argument 40.
  bool low = y < 2048;
  gSky.glowColor = gSky.brightness == TD_NIGHT_BRIGHTNESS ? NIGHT_GLOW : low ? blend(200 - 200 * y / 2048, DAY_GLOW, DUSK_GLOW) : DAY_GLOW;
  gSky.lightColor = low ? blend(200 - 200 * y / 2048, DAY_LIGHT, DUSK_LIGHT) : DAY_LIGHT;
  gSky.sunLevel = low ? 190 * y / 2048 : 190;
  obSetLight(&sun, gSky.brightness, low ? 80 - 80 * y / 2048 : 0);
  obSetGlintColor(gSky.lightColor);
  uint32_t color = gSky.brightness == TD_DAY_BRIGHTNESS ? blend(255, NOON_SUN, LIGHT_GREY)
                   : gSky.brightness == TD_NIGHT_BRIGHTNESS ? blend(32, NIGHT_LIGHT, gColorBlack)
                                                            : gSky.lightColor;
  const int32_t direction[3] = {sun.x, sun.y, sun.z};
  rnSetSunLight(direction, color);
}

void vwUpdateSkyColors() {
  Camera* c = vwGetCamera(0);
  // 64 bits keep the products with the height below from overflowing. Without a camera the height
  // counts as 0.
  int64_t a = c ? c->position.y : 0;
  int32_t B = gSky.brightness, lower = gSky.lowerCloud, upper = gSky.upperCloud;
  uint32_t L = gSky.lightColor, K = gColorBlack;
  // d weighs brightness and e the light colour, and both fall with height: at 10,800,000 by day d
  // is 255 - 127 - 20 = 108 and e is 100.
  int32_t d = (int32_t)(B - a * B / 21600000 - 20);
  int32_t e = (int32_t)(160 - 120 * a / 21600000);
  int32_t f = 0;
  if (upper && a < lower) {
    d -= 100, e = 255, f = 0, gSky.cloudsDrawn = 0;
  } else if (upper && a < upper - 60000) {
    e = 255, f = 0, gSky.cloudsDrawn = 0;
    // Eases the loss of 100 back to 0 between the lower level and 60,000 below the upper one. With
    // levels 600,000 and 720,000, a camera at 630,000 loses 50. The test avoids a division by
    // zero.
    if (upper - lower - 60000 != 0) d += (int32_t)((a - upper + 60000) * 100 / (upper - lower - 60000));
  } else if (upper && a < upper) {
    // Through the last 60,000 below the upper level f rises from 0 to 180 while the extra on e
    // falls from 255 to 0; halfway they are 90 and 127.
    f = (int32_t)((a - upper + 60000) * 180 / 60000);
    e += (int32_t)((upper - a) * 255 / 60000);
    gSky.cloudsDrawn = gSky.cloudsEnabled;
  } else {
    f = upper ? 0 : 180;
    gSky.cloudsDrawn = gSky.cloudsEnabled;
  }
  uint32_t H = blend(f, WHITE, L);
  gSky.ambientColor = blend(d, K, blend(e, L, H));
  gSky.ambientPixel = coRgbToPixel(gSky.ambientColor);
  gSky.skyColor = blend(d, 0x080808, blend(75, SKY_BLUE, H));
  gSky.skyPixel = coRgbToPixel(gSky.skyColor);
  uint32_t V = blend(10, H, L);
  // Reads skyColor whenever the light isn't plain daylight, so skyColor has to be set first;
  // fogColor in turn must precede sky part 1 below.
  uint32_t X = L == DAY_LIGHT ? SKY_BLUE : gSky.skyColor;
  gSky.fogColor = blend(d, K, blend(125, X, V));
  rnSetFogColor(gSky.fogColor);
  if (SceneNode* sky = gStandard.sky) {
    obSetPartColor(sky, 3, blend(d, K, blend(83, SKY_BLUE, V)));
    obSetPartColor(sky, 2, blend(d, K, blend(91, SKY_BLUE, V)));
    obSetPartColor(sky, 1, gSky.fogColor);
  }
  if (SceneNode* sun = gStandard.sun)
    for (int32_t k = 1; k <= 8; k++) obSetPartColor(sun, k, blend(255 * k / 8, gSky.skyColor, L));
  coSetSkyTint(0, blend(d, K, blend(107, SKY_BLUE, blend(10, V, L))));
  uint32_t V2 = blend(10, V, L);
  // A positive base, the lower level, is passed when the camera is under a cloud layer, with
  // SKY_BLUE mixed into the fog. Otherwise the base is -upper, which is 0 without a layer.
  if (upper && a > upper - 60000) obSetFog(-upper, gSky.fogRange, blend(d, K, V2));
  else if (upper && a < lower) obSetFog(lower, gSky.fogRange, blend(d, K, blend(172, SKY_BLUE, V2)));
  else obSetFog(-upper, gSky.fogRange, blend(d, K, V2));
  coSetBlend(0, 0, 0, gSky.ambientColor);
  // Lights the earth 15 times at heights 0x40000 apart, from 0x600000 above the camera downward,
  // each rounded down to a multiple of 8192.
  if (gStandard.earth)
    for (int32_t k = 0; k < 15; k++) obLightObject(nullptr, gStandard.earth, (int32_t)((a + 0x600000 - k * 0x40000) & ~8191));
}

void vwUpdateGroundCover() {
  if (!trHasMaps() || !gSky.groundCover) return;
  gSky.coverPhase = (int32_t)(pfTimeMs() % 2000 / 500);
  // Water cover (its shape's first polygon is part 2) flickers in four
  // 500 ms phases: a slot is hidden in the phase of its number.
  for (int32_t i = 0; i < TD_COVER_SLOTS; i++) {
    SceneNode* n = gStandard.cover[i];
    ModelPolygon* first = n ? obPolygonTree(n) : nullptr;
    if (!first || first->part != 2) continue;
    if (i % 4 == gSky.coverPhase) {
      trRemoveObject(n);
      n->flags |= OB_NODE_HIDDEN;
    } else {
      trAddObject(n);
    }
  }
  // The viewer point: the main camera (the player's aircraft and the
  // observer come with the modules that own them).
  Camera* c = vwGetCamera(0);
  if (!c) return;
  int32_t X = c->position.x / 65536 / 4, Z = c->position.z / 65536 / 4;
  // Cells are 262,144 units wide. Placement is redone when the camera enters another cell; the
  // flicker above runs on every call.
  if (X == gSky.coverCellX && Z == gSky.coverCellZ) return;
  gSky.coverCellX = X, gSky.coverCellZ = Z;
  int32_t slot = 0;
  // Six by six cells use slots 0 to 35 in a fixed order, within the 50 of the array.
  for (int32_t x = X - 3; x <= X + 2; x++) {
    for (int32_t z = Z - 3; z <= Z + 2; z++, slot++) {
      SceneNode* n = gStandard.cover[slot];
      if (!n) continue;
      // The seed depends on the cell alone, so a cell gets the same spot and variant each time the
      // camera returns. Unsigned arithmetic makes the wrap-around well defined.
      uint32_t seed = (uint32_t)z * 524287u - (uint32_t)x * 65536u;
      uint32_t r1 = seed * 214013u + 2531011u, r2 = r1 * 214013u + 2531011u, r3 = r2 * 214013u + 2531011u;
      // The random part spans -131,064 to 131,072, which keeps the object within half a cell of x
      // * 262144.
      WorldVector p = {x * 262144 + (int32_t)((r1 >> 16) & 0x7FFF) * 8 - 131064, 6336000,
                       z * 262144 + (int32_t)((r2 >> 16) & 0x7FFF) * 8 - 131064};
      int32_t variant = (int32_t)((r3 >> 16) & 0x7FFF) & 3;
      uint16_t kind = obSurfaceHeight(&p, nullptr);
      SceneNode* t = kind >= 1 && kind <= 15 ? gStandard.templates[kind][variant] : nullptr;
      trRemoveObject(n);
      n->position = p;
      if (!t) {
        n->tree = n->vertices = 0;  // no shape borrowed: nothing to show
        n->flags |= OB_NODE_HIDDEN;
        continue;
      }
      n->kind = t->kind;
      n->radius = t->radius;
      // Takes the height that obSurfaceHeight left in gHitState, so no other height query may come
      // between the two.
      n->position.y = gHitState.height;
      // The slot draws the template's shape: both live in the same instance.
      if (obNodeModel(n) == obNodeModel(t)) {
        n->tree = t->tree, n->vertices = t->vertices, n->lodDistance = t->lodDistance;
        // The slot's child takes the template child's shape, at the slot.
        SceneNode* child = obChild(n);
        SceneNode* shape = obChild(t);
        if (child && shape) {
          child->kind = shape->kind, child->radius = shape->radius;
          child->tree = shape->tree, child->vertices = shape->vertices;
          child->position = n->position;
        } else {
          n->lodDistance = 0;  // no nearer shape: the slot's own is drawn at every distance
        }
        trAddObject(n);
        // The phase loop ran before this slot had its shape, so a water slot whose phase is
        // current has to be hidden here.
        if (kind == OB_SURFACE_WATER && slot % 4 == gSky.coverPhase) n->flags |= OB_NODE_HIDDEN;
      } else {
        n->flags |= OB_NODE_HIDDEN;
      }
    }
  }
}

uint32_t vwHorizonColor() {
  // Full brightness gives 15, past the last band, and so the default colour. Dusk at 144 gives
  // band 8, part 12; night at 32 gives band 1, part 5.
  int32_t band = gSky.brightness * 15 / 255;
  if (band >= 15 || !gStandard.earth) return DEFAULT_HORIZON;
  ModelPolygon* p = obFindPart(gStandard.earth, 4 + band);
  return p ? (p->shade & 0xFFFFFF) : DEFAULT_HORIZON;
}
