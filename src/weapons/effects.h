// Effects: the 31 effect types, the tracker pool (512, effects with a
// per-frame update and usually a clone of the type's model) and the particle
// pool (1,536 simple moving objects or sprites with a lifetime). Records are
// linked by index; nothing is allocated per effect. Every starter fails
// quietly (null or -1) when its pool refuses.
#pragma once
#include "scene/model.h"
#include "weapons/weapons.h"

#include <cstdint>

enum {
  FX_TYPES = 31,
  FX_TRACKERS = 512,
  FX_PARTICLES = 1536,
  FX_PARTICLE_RESERVE = 512,  // kept for forced spawns
  FX_PRIORITY3_FLOOR = 350,   // priority 3 needs more than this many free
  FX_PRIORITY0_FLOOR = 150,   // priority 0 needs more than this many free
  FX_TRAIL_IDLE_MS = 5000,
  FX_MOVED_UNITS = 60,
  FX_NO_LINK = -1,
};

// Effect types by name (rows of the type table).
enum FxType {
  FX_TRAIL = 0,
  FX_EXPLOSION_ANIM = 1,
  FX_MUZZLE_FLASH = 2,
  FX_WAKE = 3,
  FX_FLAME = 4,
  FX_CLOUD = 5,
  FX_MISSILE_TRAIL = 6,
  FX_SMOKE = 7,
  FX_SMOKE_FREE = 8,
  FX_EXPLOSION = 9,
  FX_GROUND_FIRE = 10,
  FX_DEBRIS_SHOWER = 11,
  FX_CRATER1 = 12,
  FX_CRATER2 = 13,
  FX_CRATER3 = 14,
  FX_CRATER5 = 15,
  FX_SMALL_BURST = 16,
  FX_FLASH_EXP0 = 17,
  FX_FLASH_EXP1 = 18,
  FX_FLASH_EXP2 = 19,
  FX_FLASH_EXP3 = 20,
  FX_COLUMN = 21,
  FX_MUZZLE_FLASH_LARGE = 22,
  FX_PLASMA1 = 23,
  FX_PLASMA2 = 24,
  FX_COLUMN1 = 25,
  FX_COLUMN2 = 26,
  FX_AIRSHIP_DEBRIS = 27,
  FX_FLAME2 = 28,
  FX_DEBRIS = 29,
  FX_FALLING_WRECK = 30,
};

// Particle flags.
enum : uint32_t {
  FX_P_TYPE_MODEL = 0x01,   // the clone is of the type given as index, else of type 7
  FX_P_SPRITE = 0x02,       // drawn as sprite number index by its node hook
  FX_P_DRAG = 0x04,
  FX_P_GRAVITY = 0x08,
  FX_P_LIFT = 0x10,
  FX_P_FIRE_STAGES = 0x20,  // with FX_P_SPRITE: two fire stages first
  FX_P_WIDE = 0x40,         // with FX_P_SPRITE: node radius 1,200,000
  FX_P_SPRITE_PASS = 0x80,  // node hidden, drawn only by the sprite pass
};

// Smoke flags (fxSpawnSmokeScaled).
enum : uint32_t {
  FX_S_FIRE = 0x01,
  FX_S_RISE = 0x02,
  FX_S_SINK = 0x04,
  FX_S_SCATTER = 0x08,
  FX_S_HOLD_ABOVE_GROUND = 0x10,
  FX_S_JITTER = 0x20,
  FX_S_SCATTER_SLOW = 0x40,
  FX_S_UPWARD = 0x80,
  FX_S_FLAT = 0x100,
  FX_S_FALL = 0x200,
};

struct Tracker;
struct Particle;

// A node hook record: the function, a spare word and the way back to the record.
struct FxNodeHook {
  NodeHook hook;
  int32_t spare;
  int32_t index;
};

typedef int (*FxUpdate)(Tracker* t);
typedef void (*FxDrawHook)(SceneNode* node, Camera* camera);

struct EffectType {
  int32_t gridFlag;
  int32_t reserved;
  const char* modelName;
  const char* altName;
  FxUpdate update;
  FxDrawHook drawHook;
  int32_t scaleFlags;
  SceneModel* model;
};
extern EffectType gEffectTypes[FX_TYPES];

// Type-data words by meaning.
enum {
  FX_TD_SIZE = 0,       // scale x 1000; the seed (bursts, showers); the column's height
  FX_TD_SEED = 0,
  FX_TD_KIND = 1,       // smoke kind; the ground height (bursts, showers); the column's rate
  FX_TD_GROUND = 1,
  FX_TD_UPWARD = 2,     // upward speed of a shower
  FX_TD_SPRITE = 3,     // sprite of a shower
};

struct Tracker {
  int32_t type;
  int32_t flags;
  int32_t key;
  SceneModel* object;
  SceneNode* firstNode;
  SceneNode* currentNode;
  SceneNode* owner;
  WorldVector position;
  int32_t duration, nextStep, stepCount, count, birth, width, growth;
  WorldVector velocity;
  int32_t spin[2];
  AngleTriple angles, savedAngles;
  WorldVector offset, anchor, ownerLast;
  int32_t colour;
  int32_t priority;
  float fade;
  int32_t next, prev;
  FxNodeHook hook;
  int32_t lastMoved;
  int32_t typeData[10];
};

struct Particle {
  uint32_t flags;
  SceneModel* object;
  SceneNode* firstNode;
  int32_t sprite;
  int32_t sizeMs;
  WorldVector position, velocity;
  AngleTriple angles;
  int16_t spin[3];
  double drag;
  int32_t lifetime, birth, fireStage, nextStage;
  int32_t next, prev;
  FxNodeHook hook;
};

extern Tracker gTrackers[FX_TRACKERS];
extern Particle gParticles[FX_PARTICLES];
extern int32_t gTrackersFree, gParticlesFree;
// Heads of the active lists (FX_NO_LINK when empty), for walks.
int32_t fxActiveTrackerHead();
int32_t fxActiveParticleHead();

// Pools: fxInitPools, fxFreePools and fxUpdate are in weapons/weapons.h.
Tracker* fxNewTracker(int32_t type, int32_t key, int32_t priority);
Tracker* fxStartTracker(int32_t type, SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration,
                        int32_t count, int32_t width, int32_t growth, int32_t colour, int32_t priority);
int fxSpawnEffect(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position, int32_t duration,
                  int32_t count);
int fxSpawnEffectPri3(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position, int32_t duration,
                      int32_t count);
int fxSpawnEffectOnGround(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position,
                          int32_t duration, int32_t count);
int fxSpawnColumn(SceneNode* owner, int32_t key, const WorldVector* position, int32_t total, int32_t rate,
                  int32_t count);
int fxSpawnParticle(const WorldVector* position, const WorldVector* velocity, const int16_t spin[3], uint32_t flags,
                    int32_t index, double drag, double size, int32_t lifetime, int32_t force);
void fxDetachObject(SceneNode* node);
void fxDetachObjectKey(SceneNode* node, int32_t key);
// Returns a tracker to the free list at once (its clone freed).
void fxReleaseTracker(Tracker* t);

// Per-type updates and draw hooks (effects_update.cpp). fxUpdateRibbon is
// also the core of the trails.
int fxUpdateRibbon(Tracker* t);
int fxUpdateAnimated(Tracker* t);
void fxInstallTypeFunctions();

// The seeded generator of bursts and showers: x = x x 214,013 + 2,531,011,
// value (x >> 16) & 0x7FFF.
int32_t fxSeededRand(uint32_t* x);
// The puffs of a burst (or pieces of a shower) at its age, without the fresh
// jitter added when drawn: the count written (at most max); sprites (when
// given) gets each puff's sprite.
int32_t fxBurstPuffs(const Tracker* t, WorldVector* out, int32_t* sprites, int32_t max);
int32_t fxShowerPieces(const Tracker* t, WorldVector* out, int32_t max);

// The drift of a cloud at a height above its start (units a second).
void fxCloudDrift(int32_t heightAbove, WorldVector* out);
