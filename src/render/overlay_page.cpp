// The texture pages of the cockpit art's images and the image drawers.
#include "render/overlay.h"

#include "render/display_2d.h"
#include "render/display_state.h"
#include "render/overlay_internal.h"
#include "render/primitive.h"
#include "render/render_state.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "core/alloc.h"
#include "core/matab.h"

#include <cstring>

namespace {

// Packs 8-bit pictures into shared textures and draws them as screen quads. grNewTexturePage makes
// a page, grAddPageImage uploads a picture and records its place in a slot, and the draw functions
// find that slot by the address of the picture's pixels, bind its texture and draw. When
// rnDisplay2D gives a display, they hand it the call before any lookup. A picture must therefore
// be added before the 3D path can find it.
TexturePage gPages[GR_TEXTURE_PAGES];
PageImage gImages[GR_PAGE_IMAGES];

void freeImagesOf(int32_t texture) {
  for (PageImage& image : gImages)
    if (image.texture == texture) image = PageImage{};
}

// Compares addresses, not contents: a draw must pass the same pointer that grAddPageImage was
// given. When two slots share a key, the lower slot wins.
const PageImage* findImage(const uint8_t* key) {
  if (!key) return nullptr;
  for (const PageImage& image : gImages)
    if (image.texture && image.key == key) return &image;
  return nullptr;
}

// Rounds a value scaled by 0x4000 to the nearest whole number.
int32_t roundScaled(int32_t v) { return ((v >> 13) + 1) >> 1; }

bool onScreen(const RenderVertex& v) {
  return v.x >= 0 && v.y >= 0 && v.x <= (float)gDisplay.width && v.y <= (float)gDisplay.height;
}

}  // namespace

int grNewTexturePage(int32_t page) {
  if (page < 0 || page >= GR_TEXTURE_PAGES) return 0;
  TexturePage& p = gPages[page];
  if (p.texture) grFreeTexturePage(page);
  // One alpha bit, so that each image's transparent index is see-through.
  int32_t alphaBits = 1;
  int32_t slot = rnNewBlankTexture(GR_PAGE_SIDE, GR_PAGE_SIDE, 15, &alphaBits, 0);
  p = TexturePage{slot > 0 ? slot : 0, 0, 0, 0};
  // The slots serve both pages, so this empties those of the other page as well: make the pages
  // first, then add images.
  for (PageImage& image : gImages) image = PageImage{};
  return slot > 0;
}

void grFreeTexturePage(int32_t page) {
  if (page < 0 || page >= GR_TEXTURE_PAGES) return;
  TexturePage& p = gPages[page];
  if (p.texture) {
    rnFreeTexture(p.texture);
    freeImagesOf(p.texture);
  }
  // Cleared last, because the calls above need the number. Until a new page is made,
  // grAddPageImage answers GR_PAGE_FULL and a second free does nothing.
  p.texture = 0;
}

int grAddPageImage(int32_t page, int32_t slot, const uint8_t* pixels, int32_t width, int32_t height,
                   int32_t transparent, const BmColor* palette) {
  if (page < 0 || page >= GR_TEXTURE_PAGES || slot < 0 || slot >= GR_PAGE_IMAGES) return -1;
  TexturePage& p = gPages[page];
  PageImage& image = gImages[slot];
  image = PageImage{};
  if (!p.texture || !pixels || width <= 0 || height <= 0 || width > GR_PAGE_SIDE) return GR_PAGE_FULL;
  // Too few columns left: start a new row below the tallest image of this one. With xCursor 200
  // and width 60, 56 columns remain, so the image moves to column 0. The cursors stay moved even
  // if the image is then refused.
  if (GR_PAGE_SIDE - p.xCursor < width) {
    p.yCursor += p.rowHeight;
    p.xCursor = 0;
    p.rowHeight = 0;
  }
  // Only the last row can grow, since nothing lies below it yet. An image no taller than the row
  // needs no test; a taller one must fit below yCursor: at 200, a height of 60 is refused because
  // 56 texel rows remain.
  if (p.rowHeight < height) {
    if (GR_PAGE_SIDE - p.yCursor < height) return GR_PAGE_FULL;
    p.rowHeight = height;
  }
  if (grUploadPageImage(pixels, width, height, width, transparent, palette, p.texture, p.xCursor, p.yCursor) != 0)
    return GR_PAGE_FULL;
  image.texture = p.texture;
  image.key = pixels;
  image.left = p.xCursor;
  image.top = p.yCursor;
  image.right = p.xCursor + width - 1;
  image.bottom = p.yCursor + height - 1;
  // Texel coordinates over the 256-texel page, as the strips take them.
  image.uLeft = (float)image.left / 256.0f;
  image.vTop = (float)image.top / 256.0f;
  image.uRight = (float)image.right / 256.0f;
  image.vBottom = (float)image.bottom / 256.0f;
  // Advanced only after a successful upload, so a failed one leaves these columns to the next
  // image.
  p.xCursor += width;
  return 0;
}

int grUploadPageImage(const uint8_t* pixels, int32_t pieceWidth, int32_t height, int32_t imageWidth,
                      int32_t transparent, const BmColor* palette, int32_t texture, int32_t x, int32_t y) {
  if (!pixels || !palette || imageWidth < pieceWidth) return -1;
  ImageBuffer* image = rnNewImage(pieceWidth, height, 15, 1, transparent, 0);
  if (!image) return -1;
  for (int i = 0; i < BM_PALETTE_COLORS; i++) {
    image->palette[i][0] = (uint8_t)(palette[i].red >> 8);
    image->palette[i][1] = (uint8_t)(palette[i].green >> 8);
    image->palette[i][2] = (uint8_t)(palette[i].blue >> 8);
  }
  uint8_t* rows = rnImagePixels(image);
  // Copied row by row because the source advances by imageWidth and the buffer by its own stride,
  // and neither need equal pieceWidth.
  for (int32_t r = 0; r < height; r++)
    memcpy(rows + (size_t)r * image->stride, pixels + (size_t)r * imageWidth, (size_t)pieceWidth);
  PfPoint at = {x, y};
  int result = rnUpdateTexture(texture, image, &at);
  utFree(image);
  return result;
}

const PageImage* grPageImage(int32_t slot) {
  return slot >= 0 && slot < GR_PAGE_IMAGES ? &gImages[slot] : nullptr;
}

const TexturePage* grTexturePage(int32_t page) {
  return page >= 0 && page < GR_TEXTURE_PAGES ? &gPages[page] : nullptr;
}

int grDrawImage(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* key, const BmColor* palette,
                const uint16_t* table, int32_t transparent) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->drawImage(left, top, right, bottom, key, palette, table, transparent);
  const PageImage* image = findImage(key);
  if (!image) return 1;
  rnBindTexture(image->texture, 0);
  RnRect rect = {left, top, right, bottom};
  RnTexRect tex = {image->uLeft, image->vTop, image->uRight, image->vBottom};
  rnDrawQuad(&rect, &tex, 1, 1, 1, GR_OVERLAY_ALPHA, 0, 0, 0, 0);
  rnUnbindTexture();
  return 0;
}

int grDrawImageStrip(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t imageWidth, int32_t imageHeight,
                     int32_t screenX, int32_t screenY, const uint8_t* key, const uint16_t* table,
                     const BmColor* palette) {
  if (const RnDisplay2D* d = rnDisplay2D())
    return d->drawImageStrip(sx0, sy0, sx1, sy1, imageWidth, imageHeight, screenX, screenY, key, table, palette);
  const PageImage* image = findImage(key);
  if (!image) return 1;
  int32_t h = sy1 - sy0 + 1;
  rnBindTexture(image->texture, 0);
  // The quads map one texel to one pixel, so point filtering keeps texels unblended. Linear is set
  // afterwards, whatever was set before.
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_NEAREST);
  for (int32_t x = sx0; x <= sx1;) {
    // One quad for each piece of 256 columns.
    int32_t column = x % GR_PAGE_SIDE;
    // The last column of the 256-column block holding x: x = 300 gives column 44 and end 511, so a
    // window reaching 600 continues with another quad at 512.
    int32_t end = x - column + GR_PAGE_SIDE - 1;
    if (end > sx1) end = sx1;
    int32_t pieceWidth = end - x + 1, row = sy0 + h * (x / GR_PAGE_SIDE);
    int32_t left = screenX + (x - sx0);
    RnRect rect = {left, screenY, left + pieceWidth, screenY + h};
    RnTexRect tex = {image->uLeft + (float)column / 256.0f, image->vTop + (float)row / 256.0f,
                     image->uLeft + (float)(column + pieceWidth) / 256.0f, image->vTop + (float)(row + h) / 256.0f};
    rnDrawQuad(&rect, &tex, 1, 1, 1, GR_OVERLAY_ALPHA, 0, 0, 0, 0);
    x = end + 1;
  }
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_LINEAR);
  rnUnbindTexture();
  return 0;
}

int grDrawRotatedImage(int32_t pivotX, int32_t pivotY, int32_t width, int32_t height, int32_t angle,
                       int32_t screenX, int32_t screenY, const uint8_t* key, GrSaveBuffer* save, int32_t transparent,
                       int32_t eightBit, const uint16_t* cache, const BmColor* palette, int32_t erase) {
  if (const RnDisplay2D* d = rnDisplay2D())
    return d->drawRotatedImage(pivotX, pivotY, width, height, angle, screenX, screenY, key, save, transparent,
                               eightBit, cache, palette, erase);
  if (erase) return erase;
  // A quarter turn of the 16-bit angle is 0x4000, so the second call gives the cosine. Both are
  // scaled by 0x4000, which roundScaled takes out again.
  int32_t s = maSin(angle), c = maSin(angle + 0x4000);
  const PageImage* image = findImage(key);
  const int32_t corners[4][2] = {{0, 0}, {0, height - 1}, {width - 1, height - 1}, {width - 1, 0}};
  float u[4] = {0, 0, 0, 0}, v[4] = {0, 0, 0, 0};
  if (image) {
    float uv[4][2] = {{image->uLeft, image->vTop}, {image->uLeft, image->vBottom}, {image->uRight, image->vBottom},
                      {image->uRight, image->vTop}};
    for (int i = 0; i < 4; i++) u[i] = uv[i][0], v[i] = uv[i][1];
    rnBindTexture(image->texture, 0);
  } else {
    rnUnbindTexture();
  }
  RenderVertex quad[4];
  bool inside = true;
  for (int i = 0; i < 4; i++) {
    int32_t dx = corners[i][0] - pivotX, dy = corners[i][1] - pivotY;
    // Turns the corner about the pivot, counterclockwise for growing angles because screen y runs
    // down: at a quarter turn, a corner 10 pixels right of the pivot (dx 10, dy 0) lands 10 above
    // the screen point.
    float x = (float)(screenX + roundScaled(c * dx + s * dy)), y = (float)(screenY + roundScaled(c * dy - s * dx));
    quad[i] = grWhiteVertex(x, y, u[i], v[i]);
    inside = inside && onScreen(quad[i]);
  }
  // With all four corners on the screen the whole quad is too, so clipping is asked for only when
  // one lies outside.
  rnDrawPolygon2D(RN_PRIM_FAN, quad, 4, inside ? 0 : RN_CLIP);
  rnUnbindTexture();
  return 0;
}
