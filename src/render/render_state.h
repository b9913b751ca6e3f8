// Render states of the 3D device, sent through a cache of the last value of
// each state so that repeated settings cost nothing.
#pragma once
#include <cstdint>

enum RenderStateName {
  RN_RS_TEXTUREHANDLE = 1,
  RN_RS_ANTIALIAS = 2,
  RN_RS_TEXTUREADDRESS = 3,
  RN_RS_TEXTUREPERSPECTIVE = 4,
  RN_RS_WRAPU = 5,
  RN_RS_WRAPV = 6,
  RN_RS_ZENABLE = 7,
  RN_RS_FILLMODE = 8,
  RN_RS_SHADEMODE = 9,
  RN_RS_LINEPATTERN = 10,
  RN_RS_MONOENABLE = 11,
  RN_RS_PLANEMASK = 13,
  RN_RS_ZWRITEENABLE = 14,
  RN_RS_ALPHATESTENABLE = 15,
  RN_RS_LASTPIXEL = 16,
  RN_RS_TEXTUREMAG = 17,
  RN_RS_TEXTUREMIN = 18,
  RN_RS_SRCBLEND = 19,
  RN_RS_DESTBLEND = 20,
  RN_RS_TEXTUREMAPBLEND = 21,
  RN_RS_CULLMODE = 22,
  RN_RS_ZFUNC = 23,
  RN_RS_ALPHAREF = 24,
  RN_RS_ALPHAFUNC = 25,
  RN_RS_DITHERENABLE = 26,
  RN_RS_ALPHABLENDENABLE = 27,
  RN_RS_FOGENABLE = 28,
  RN_RS_SPECULARENABLE = 29,
  RN_RS_ZVISIBLE = 30,
  RN_RS_SUBPIXEL = 31,
  RN_RS_SUBPIXELX = 32,
  RN_RS_STIPPLEDALPHA = 33,
  RN_RS_FOGCOLOR = 34,
  RN_RS_FOGTABLEMODE = 35,
  RN_RS_FOGTABLESTART = 36,
  RN_RS_FOGTABLEEND = 37,
  RN_RS_FOGTABLEDENSITY = 38,
  RN_RS_STIPPLEENABLE = 39,
  RN_RS_EDGEANTIALIAS = 40,
  RN_RS_COLORKEYENABLE = 41,
  RN_RS_BORDERCOLOR = 43,
  RN_RS_TEXTUREADDRESSU = 44,
  RN_RS_TEXTUREADDRESSV = 45,
  RN_RS_MIPMAPLODBIAS = 46,
  RN_RS_ZBIAS = 47,
  RN_RS_RANGEFOGENABLE = 48,
  RN_RS_ANISOTROPY = 49,
  RN_RENDER_STATES = 96,  // states 0..95 are cached
};

// Values of the filter, blend and shading states.
enum {
  RN_FILTER_NEAREST = 1,
  RN_FILTER_LINEAR = 2,
  RN_BLEND_DECAL = 1,
  RN_BLEND_MODULATE = 4,
  RN_BLEND_SRCALPHA = 5,
  RN_BLEND_INVSRCALPHA = 6,
  RN_SHADE_GOURAUD = 2,
};

// Sends the state only when its cached value differs. States outside 0..95
// are not cached and always sent. Nothing happens without a device.
void rnSetRenderState(uint32_t state, uint32_t value);
void rnSetAlphaBlend(uint32_t value);
void rnSetBlendFunc(uint32_t source, uint32_t destination);
void rnSetShadeMode(uint32_t value);
// Forgets every cached value (-1), then sends the defaults: 0, or -1 without
// a device.
int rnInitRenderStates();
// The cached value of a state (0xFFFFFFFF: unknown, or not a cached state).
uint32_t rnCachedRenderState(uint32_t state);
