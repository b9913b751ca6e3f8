/*
 * Sends render states to the device through a table of the last value given for each cached state,
 * and drops a call that would repeat it. The blend, alpha and shade setters are short forms of
 * rnSetRenderState, so they share that table. rnInitRenderStates has to run once a device exists
 * and again for a new one, because the table would otherwise still describe the old device.
 */
#include "render/render_state.h"

#include "render/device.h"

#include <bit>

static uint32_t gStateCache[RN_RENDER_STATES];

struct StateDefault {
  uint32_t state, value;
};

// The device takes its values as 32-bit words, so the fog distances and density are passed as the
// bit patterns of floats; a plain conversion would send the integer 30000 instead of 30000.0f.
static const StateDefault kDefaults[] = {
    {RN_RS_ANTIALIAS, 0},
    {RN_RS_TEXTUREADDRESS, 1},
    {RN_RS_TEXTUREPERSPECTIVE, 1},
    {RN_RS_WRAPU, 0},
    {RN_RS_WRAPV, 0},
    {RN_RS_ZENABLE, 0},
    {RN_RS_FILLMODE, 3},
    {RN_RS_SHADEMODE, RN_SHADE_GOURAUD},
    {RN_RS_LINEPATTERN, 0},
    {RN_RS_MONOENABLE, 0},
    {RN_RS_PLANEMASK, 0xFFFFFFFFu},
    {RN_RS_ZWRITEENABLE, 0},
    {RN_RS_ALPHATESTENABLE, 0},
    {RN_RS_LASTPIXEL, 0},
    {RN_RS_TEXTUREMIN, RN_FILTER_LINEAR},
    {RN_RS_TEXTUREMAG, RN_FILTER_LINEAR},
    {RN_RS_SRCBLEND, RN_BLEND_SRCALPHA},
    {RN_RS_DESTBLEND, RN_BLEND_INVSRCALPHA},
    {RN_RS_TEXTUREMAPBLEND, RN_BLEND_MODULATE},
    {RN_RS_CULLMODE, 1},
    {RN_RS_ZFUNC, 4},
    {RN_RS_ALPHAREF, 0},
    {RN_RS_ALPHAFUNC, 8},
    {RN_RS_DITHERENABLE, 1},
    {RN_RS_FOGENABLE, 1},
    {RN_RS_FOGCOLOR, 0x808080},
    {RN_RS_FOGTABLEMODE, 0},
    {RN_RS_FOGTABLESTART, std::bit_cast<uint32_t>(30000.0f)},
    {RN_RS_FOGTABLEEND, std::bit_cast<uint32_t>(50000.0f)},
    {RN_RS_FOGTABLEDENSITY, std::bit_cast<uint32_t>(1.0f)},
    {RN_RS_SPECULARENABLE, 1},
    {RN_RS_ZVISIBLE, 0},
    {RN_RS_SUBPIXEL, 0},
    {RN_RS_SUBPIXELX, 0},
    {RN_RS_STIPPLEDALPHA, 0},
    {RN_RS_STIPPLEENABLE, 0},
    {RN_RS_EDGEANTIALIAS, 0},
    {RN_RS_COLORKEYENABLE, 0},
    {RN_RS_ALPHABLENDENABLE, 1},
    {RN_RS_BORDERCOLOR, 0},
    {RN_RS_TEXTUREADDRESSU, 1},
    {RN_RS_TEXTUREADDRESSV, 1},
    {RN_RS_MIPMAPLODBIAS, 0},
    {RN_RS_ZBIAS, 0},
    {RN_RS_RANGEFOGENABLE, 0},
    {RN_RS_ANISOTROPY, 0},
};

void rnSetRenderState(uint32_t state, uint32_t value) {
  const PfDeviceBackend* device = rnGetDevice();
  if (!device) return;
  // The test also guards the array: state 96 or above goes straight to the device and leaves no
  // trace in the table.
  if (state < RN_RENDER_STATES) {
    if (gStateCache[state] == value) return;
    gStateCache[state] = value;
  }
  device->setState(state, value);
}

void rnSetAlphaBlend(uint32_t value) { rnSetRenderState(RN_RS_ALPHABLENDENABLE, value); }

void rnSetBlendFunc(uint32_t source, uint32_t destination) {
  rnSetRenderState(RN_RS_SRCBLEND, source);
  rnSetRenderState(RN_RS_DESTBLEND, destination);
}

void rnSetShadeMode(uint32_t value) { rnSetRenderState(RN_RS_SHADEMODE, value); }

int rnInitRenderStates() {
  if (!rnGetDevice()) return -1;
  // The table starts as zeros, so without this fill a default of 0, such as RN_RS_ZENABLE, would
  // look already sent and be dropped.
  for (uint32_t& word : gStateCache) word = 0xFFFFFFFFu;
  for (const StateDefault& d : kDefaults) rnSetRenderState(d.state, d.value);
  return 0;
}

uint32_t rnCachedRenderState(uint32_t state) { return state < RN_RENDER_STATES ? gStateCache[state] : 0xFFFFFFFFu; }
