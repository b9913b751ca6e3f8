// Shared between the colour module's files.
#pragma once

// Builds the built-in gamma curve, g[i] = i^0.9 x 256^0.1.
void coBuildDefaultGamma();
// Forgets the blends: both layers black at amount 0, both ramps due a rebuild.
void coResetBlends();
// Keeps a component in 0..255.
inline int32_t coClampComponent(int32_t c) { return c < 0 ? 0 : c > 255 ? 255 : c; }
