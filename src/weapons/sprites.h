// Sprites: the 21 small screen-facing marks of effects and ordnance. Sprites
// 0 to 15 are cells of the sprite sheet "sprites.htx" (4 x 4 cells), drawn
// as textured squares; every sprite also has a vector form of coloured line
// segments, which the 3D client uses for sprites 16 to 20.
#pragma once
#include "scene/camera.h"

#include <cstdint>

enum {
  FX_SPRITES = 21,
  FX_SHEET_SPRITES = 16,
  FX_SPRITE_MODE_VECTOR = 1,
  FX_SPRITE_MODE_TEXTURED = 2,
};

// Draw flags.
enum : uint32_t {
  FX_SPR_DIRECT = 0x01,         // colours straight to display pixels
  FX_SPR_ONE_COLOUR = 0x04,     // one colour of the caller for every segment
  FX_SPR_TURNED = 0x08,         // turned by an angle
  FX_SPR_FIXED = 0x10,          // fixed size
  FX_SPR_SPIN = 0x20,           // spinning with time
  FX_SPR_CALLER_COLOUR = 0x80,  // the textured form takes the caller's colour
  FX_SPR_FOG = 0x100,           // fog on the textured form
};

struct SpriteSegment {
  int32_t x0, y0, x1, y1;
  uint32_t colour;  // packed r | g << 8 | b << 16 | a << 24
};

struct SpriteShape {
  int32_t count;
  int32_t size;  // reference size of the coordinates
  uint32_t colour;
  const SpriteSegment* segments;
};

extern const SpriteShape gSpriteShapes[FX_SPRITES];
extern const uint32_t gSpriteColours[FX_SPRITES];
extern const int32_t gSpriteModes[FX_SPRITES];
extern const uint32_t gSpriteFlags[FX_SPRITES];
extern int32_t gSpriteTexture;  // texture slot of the sheet, -1 none
extern int16_t gSpriteTurn;
extern int32_t gVectorSprites;  // 1: every sprite in vector form

// The sheet's cell of a sprite: column and row, and its texture rectangle
// (u from u0 to u1, v from v0 down to v1).
void fxSpriteCell(int32_t sprite, int32_t* column, int32_t* row, float* u0, float* v0, float* u1, float* v1);

// Loads the sheet from the scene's texture archive: 1, or 0 when missing.
int fxLoadSprites();
void fxFreeSprites();

// A world position seen through the camera: 1 with x, y (pixels from the
// port's centre, y up) and depth in world units, or 0 behind the camera.
int fxProjectSprite(const Camera* camera, const WorldVector* position, float* x, float* y, float* depth);
void fxDrawSprite3D(Camera* camera, int32_t sprite, uint32_t flags, const WorldVector* position, uint32_t colour,
                    float scale);
// The textured radius of a sprite at a depth (at least 0.51).
float fxSpriteRadius(const Camera* camera, int32_t sprite, float depth, float scale);
// The textured square of radius r around a point (pixels from the port's centre).
void fxDrawTexturedSprite(Camera* camera, int32_t sprite, float radius, uint32_t flags, float x, float y,
                          float depth, uint32_t colour);
// A textured sprite whose radius is a size in world units at the position.
void fxDrawSpriteWorldRadius(Camera* camera, int32_t sprite, uint32_t flags, const WorldVector* position,
                             uint32_t colour, float worldRadius);
// The vector form at a port point (pixels from the centre, y up), size in pixels.
void fxDrawVectorSprite(Camera* camera, int32_t sprite, uint32_t flags, float x, float y, float size,
                        uint32_t colour, int32_t angle);
void fxDrawSpriteAt(Camera* camera, int32_t sprite, uint32_t flags, float x, float y, uint32_t colour, float scale,
                    int32_t angle);
