// The sprites' tables: point colours, modes, draw flags and vector forms.
// Colours are packed r | g << 8 | b << 16 | a << 24.
#include "weapons/sprites.h"

namespace {

// Red sits in the low byte, so rgba(255, 0, 0, 255) is 0xFF0000FF.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

constexpr uint32_t kWhite = rgba(255, 255, 255, 255), kRed = rgba(255, 0, 0, 255);
// An alpha of 0 does not hide these. The vector form masks the alpha byte off, and the
// single-point form puts its own alpha in.
constexpr uint32_t kSmoke = rgba(27, 27, 27, 0), kGrey = rgba(200, 200, 200, 0);
constexpr uint32_t kFire = rgba(255, 134, 6, 225), kYellow = rgba(252, 237, 75, 0);

// Spark stars: n spokes about the centre.
const SpriteSegment kSpark20[] = {
    {0, 0, 0, 25, kWhite},   {0, 0, 9, 23, kWhite},   {0, 0, 18, 18, kWhite},  {0, 0, 23, 9, kWhite},
    {0, 0, 25, 0, kWhite},   {0, 0, 23, -9, kWhite},  {0, 0, 18, -18, kWhite}, {0, 0, 9, -23, kWhite},
    {0, 0, 0, -25, kWhite},  {0, 0, -9, -23, kWhite}, {0, 0, -18, -18, kWhite}, {0, 0, -23, -9, kWhite},
    {0, 0, -25, 0, kWhite},  {0, 0, -23, 9, kWhite},  {0, 0, -18, 18, kWhite}, {0, 0, -9, 23, kWhite},
    {-6, 6, 6, 6, kWhite},   {6, 6, 6, -6, kWhite},   {6, -6, -6, -6, kWhite}, {-6, -6, -6, 6, kWhite},
};
// Twelve spokes 30 degrees apart at length 30: the end 26, 15 is 30 times the cosine and sine of
// 30 degrees, rounded.
const SpriteSegment kSpark12[] = {
    {0, 0, 0, 30, kWhite},  {0, 0, 15, 26, kWhite},  {0, 0, 26, 15, kWhite},  {0, 0, 30, 0, kWhite},
    {0, 0, 26, -15, kWhite}, {0, 0, 15, -26, kWhite}, {0, 0, 0, -30, kWhite},  {0, 0, -15, -26, kWhite},
    {0, 0, -26, -15, kWhite}, {0, 0, -30, 0, kWhite}, {0, 0, -26, 15, kWhite}, {0, 0, -15, 26, kWhite},
};
// The twelve spokes of kSpark12 with a short bar across the centre.
const SpriteSegment kSpark13[] = {
    {0, 0, 0, 30, kWhite},  {0, 0, 15, 26, kWhite},  {0, 0, 26, 15, kWhite},  {0, 0, 30, 0, kWhite},
    {0, 0, 26, -15, kWhite}, {0, 0, 15, -26, kWhite}, {0, 0, 0, -30, kWhite},  {0, 0, -15, -26, kWhite},
    {0, 0, -26, -15, kWhite}, {0, 0, -30, 0, kWhite}, {0, 0, -26, 15, kWhite}, {0, 0, -15, 26, kWhite},
    {-4, 0, 4, 0, kWhite},
};
// A flash: an open hexagon and its spokes.
const SpriteSegment kFlash11[] = {
    {0, 30, 26, 15, kWhite},  {26, 15, 26, -15, kWhite}, {26, -15, 0, -30, kWhite}, {0, -30, -26, -15, kWhite},
    {-26, -15, -26, 15, kWhite}, {-26, 15, 0, 30, kWhite}, {0, 0, 0, 20, kWhite},   {0, 0, 17, -10, kWhite},
    {0, 0, -17, -10, kWhite}, {-5, 0, 5, 0, kWhite},      {0, -5, 0, 5, kWhite},
};
// Tips at 35 on the axes with inner corners at 10. The last segment runs straight from the left
// tip to the top one.
const SpriteSegment kStar7[] = {
    {0, 35, 10, 10, kWhite},  {10, 10, 35, 0, kWhite},  {35, 0, 10, -10, kWhite}, {10, -10, 0, -35, kWhite},
    {0, -35, -10, -10, kWhite}, {-10, -10, -35, 0, kWhite}, {-35, 0, 0, 35, kWhite},
};
const SpriteSegment kCross5[] = {
    {-35, 0, 35, 0, kWhite}, {0, -35, 0, 35, kWhite}, {-20, -20, 20, 20, kWhite}, {-20, 20, 20, -20, kWhite},
    {-8, 0, 8, 0, kWhite},
};
// Dust and dirt: irregular clods.
constexpr uint32_t kDust = rgba(165, 148, 99, 0), kSand = rgba(214, 173, 57, 0), kMud = rgba(123, 115, 99, 0);
// Eight edges that close on their starting point, then a bar inside. An edge's end must repeat as
// the next one's start, or the outline opens.
const SpriteSegment kDust9[] = {
    {-30, 0, -20, 20, kDust}, {-20, 20, 0, 28, kDust}, {0, 28, 22, 18, kDust}, {22, 18, 30, 0, kDust},
    {30, 0, 20, -22, kDust},  {20, -22, 0, -30, kDust}, {0, -30, -22, -20, kDust}, {-22, -20, -30, 0, kDust},
    {-10, 0, 10, 0, kDust},
};
const SpriteSegment kSand11[] = {
    {-35, 0, -25, 22, kSand}, {-25, 22, 0, 35, kSand}, {0, 35, 25, 25, kSand}, {25, 25, 35, 0, kSand},
    {35, 0, 25, -25, kSand},  {25, -25, 0, -35, kSand}, {0, -35, -25, -25, kSand}, {-25, -25, -35, 0, kSand},
    {-12, 5, 12, 5, kSand},   {-12, -5, 12, -5, kSand}, {0, -12, 0, 12, kSand},
};
// A closed outline of six edges whose corners mirror through the centre, such as 20, 25 and -20,
// -25.
const SpriteSegment kMud6[] = {
    {-35, 0, -15, 30, kMud}, {-15, 30, 20, 25, kMud}, {20, 25, 35, 0, kMud},
    {35, 0, 15, -30, kMud},  {15, -30, -20, -25, kMud}, {-20, -25, -35, 0, kMud},
};
// Smoke and debris puffs: hexagons.
#define HEXAGON(r, c) \
  {0, r, r * 87 / 100, r / 2, c}, {r * 87 / 100, r / 2, r * 87 / 100, -r / 2, c}, \
  {r * 87 / 100, -r / 2, 0, -r, c}, {0, -r, -r * 87 / 100, -r / 2, c}, \
  {-r * 87 / 100, -r / 2, -r * 87 / 100, r / 2, c}, {-r * 87 / 100, r / 2, 0, r, c}
// The macro works in integers and multiplies before it divides: radius 300 gives corners at 261,
// 150. Its arguments stand without brackets, so the radius should be a plain number, not a sum.
const SpriteSegment kHexGrey[] = {HEXAGON(300, rgba(128, 128, 128, 128))};
const SpriteSegment kHexSmoke[] = {HEXAGON(300, kSmoke)};
const SpriteSegment kHexWhite[] = {HEXAGON(300, kWhite)};
// Radius 80 cuts 69.6 down to 69 for the side corners. The bar reaches a quarter of the radius to
// either side.
const SpriteSegment kHexFire7[] = {HEXAGON(80, kFire), {-20, 0, 20, 0, kFire}};
const SpriteSegment kHexCloud10[] = {HEXAGON(300, kSmoke), {-150, 0, 150, 0, kSmoke}, {0, -150, 0, 150, kSmoke},
                                     {-100, -100, 100, 100, kSmoke}, {-100, 100, 100, -100, kSmoke}};
// Sprite 11: a red diamond.
const SpriteSegment kDiamond[] = {
    {0, 15, 15, 0, kRed}, {15, 0, 0, -15, kRed}, {0, -15, -15, 0, kRed}, {-15, 0, 0, 15, kRed}};
// The 15 here is the sprite's index, as are the 18 and 19 of the names below, while the digits in
// names such as kSpark12 count segments. This outline has eight.
const SpriteSegment kOctagon15[] = {
    {0, 80, 57, 57, kGrey},   {57, 57, 80, 0, kGrey},   {80, 0, 57, -57, kGrey},  {57, -57, 0, -80, kGrey},
    {0, -80, -57, -57, kGrey}, {-57, -57, -80, 0, kGrey}, {-80, 0, -57, 57, kGrey}, {-57, 57, 0, 80, kGrey},
};
// Sprite 16: a red arrowhead; 17 a grey rocket; 18 a yellow burst; 19 a
// black ring; 20 a small yellow triangle (tracer).
const SpriteSegment kArrow[] = {{0, 40, 80, 0, kRed}, {80, 0, 0, -40, kRed}, {0, -40, 0, 40, kRed}};
// Lies along x with the nose at 40 and the fins at -35, so at no turn it points right.
const SpriteSegment kRocket[] = {
    {-25, -4, 25, -4, kGrey}, {-25, 4, 25, 4, kGrey},  {25, 4, 40, 0, kGrey},  {25, -4, 40, 0, kGrey},
    {-25, 4, -35, 12, kGrey}, {-25, -4, -35, -12, kGrey}, {-35, 12, -35, -12, kGrey}, {-25, -4, -25, 4, kGrey},
};
// Six spokes 60 degrees apart; 74, 42 is length 85 at 30 degrees.
const SpriteSegment kBurst18[] = {
    {0, 0, 0, 85, kYellow},  {0, 0, 74, 42, kYellow},   {0, 0, 74, -42, kYellow},
    {0, 0, 0, -85, kYellow}, {0, 0, -74, -42, kYellow}, {0, 0, -74, 42, kYellow},
};
// Colour 0 draws as black, since the alpha byte is dropped before the pixel is made.
const SpriteSegment kRing19[] = {
    {0, 100, 50, 87, 0},   {50, 87, 87, 50, 0},   {87, 50, 100, 0, 0},   {100, 0, 87, -50, 0},
    {87, -50, 50, -87, 0}, {50, -87, 0, -100, 0}, {0, -100, -50, -87, 0}, {-50, -87, -87, -50, 0},
    {-87, -50, -100, 0, 0}, {-100, 0, -87, 50, 0}, {-87, 50, -50, 87, 0}, {-50, 87, 0, 100, 0},
};
// A right triangle with its corner on the sprite's point, so it lies to the upper right of that
// point, not around it.
const SpriteSegment kTracer[] = {
    {0, 0, 0, 7, kYellow}, {0, 0, 7, 0, kYellow}, {0, 7, 7, 0, kYellow}};

// The count comes from the array, so adding a segment needs no other edit, but list must be an
// array and not a pointer. The size is the divisor for scaling and need not match the extent: the
// arrow reaches 80 with size 60.
#define SHAPE(list, size, colour) {(int32_t)(sizeof(list) / sizeof(list[0])), size, colour, list}

}  // namespace

// The position here is the sprite number and must agree with the three tables below. The colour is
// for sprites shrunk to a tiny line; larger ones use their segments' colours, so the arrow is red
// although its entry is grey.
const SpriteShape gSpriteShapes[FX_SPRITES] = {
    SHAPE(kSpark20, 25, kWhite),  SHAPE(kSpark12, 30, kWhite),   SHAPE(kSpark13, 30, kWhite),
    SHAPE(kFlash11, 30, kWhite),  SHAPE(kStar7, 35, kWhite),     SHAPE(kCross5, 35, kWhite),
    SHAPE(kDust9, 30, kDust),     SHAPE(kSand11, 35, kSand),     SHAPE(kMud6, 35, kMud),
    SHAPE(kHexGrey, 300, rgba(128, 128, 128, 128)), SHAPE(kHexSmoke, 300, kSmoke), SHAPE(kDiamond, 15, rgba(24, 8, 54, 0)),
    SHAPE(kHexCloud10, 300, kSmoke), SHAPE(kHexWhite, 300, kWhite), SHAPE(kHexFire7, 80, kFire),
    SHAPE(kOctagon15, 80, kGrey), SHAPE(kArrow, 60, kGrey),      SHAPE(kRocket, 50, kGrey),
    SHAPE(kBurst18, 85, kYellow), SHAPE(kRing19, 100, 0),        SHAPE(kTracer, 7, 0),
};

// Colour of the single point drawn when the textured radius is 1.5 or less. The entries equal the
// shapes' own colours, so change both together.
const uint32_t gSpriteColours[FX_SPRITES] = {
    kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kDust, kSand, kMud, rgba(128, 128, 128, 128), kSmoke,
    rgba(24, 8, 54, 0), kSmoke, kWhite, kFire, kGrey, kGrey, kGrey, kYellow, 0, 0,
};

// The sheet has sixteen cells, so sprites 16 to 20 must stay in vector mode.
const int32_t gSpriteModes[FX_SPRITES] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1};

// 0x18 is turned plus fixed size, for sprites 0 to 2 and 20; 0x08 is turned, 0x10 fixed, and 0x20
// the clock-driven spin of sprite 12. The draw calls that take a scale add these to the caller's
// flags.
const uint32_t gSpriteFlags[FX_SPRITES] = {
    0x18, 0x18, 0x18, 0, 0, 0, 0, 0, 0, 0x08, 0x08, 0, 0x20, 0x08, 0, 0, 0x10, 0x10, 0x10, 0, 0x18,
};
