// What the texture manager's files share among themselves.
#pragma once
#include "render/texture.h"

// The record of a slot in use, or null.
TextureSlot* rnUsedTextureSlot(int32_t slot);
// Takes a free slot and makes its surface: each side the image's rounded up
// to a power of two (at most 256; square when the device needs it), the
// format the device offers closest to the request. A colour key on a device
// without keys becomes one alpha bit. alphaBits (in/out) is set to the alpha
// bits the format has. The slot, or -1.
int32_t rnCreateTextureSurface(int32_t width, int32_t height, int32_t bits, int32_t* alphaBits, int32_t colorKey);
// Reloads the device copy from the system copy when there is one: 0, or -1.
int rnReloadTexture(TextureSlot* slot);
