/*
 * Cuts vertex lists at planes, the common work behind the frustum, height and screen clippers.
 * rnClipPlanes refuses counts out of range, then hands the list from plane to plane through
 * rnClipPass until the planes run out or nothing is left. Each pass that cuts writes into the
 * spare buffer and swaps the two, so the caller's buffers must not overlap. rnClipCrossing makes
 * the new vertices.
 */
#include "render/clip_plane.h"

// a x t + b x (1 - t), exact when both ends agree.
static float mix(float a, float b, float t) { return b + (a - b) * t; }

void rnClipCrossing(RenderVertex* out, const RenderVertex* a, const RenderVertex* b, float t, const ClipPlane* plane) {
  if (plane->crossing == CLIP_ALL_FIELDS) {
    static float RenderVertex::*const kFields[] = {
        &RenderVertex::x, &RenderVertex::y,  &RenderVertex::z,  &RenderVertex::u,  &RenderVertex::v,
        &RenderVertex::w, &RenderVertex::r,  &RenderVertex::g,  &RenderVertex::b,  &RenderVertex::a,
        &RenderVertex::sr, &RenderVertex::sg, &RenderVertex::sb, &RenderVertex::fog};
    for (float RenderVertex::*f : kFields) out->*f = mix(a->*f, b->*f, t);
  } else {
    *out = *b;
    out->x = mix(a->x, b->x, t);
    out->y = mix(a->y, b->y, t);
    out->u = mix(a->u, b->u, t);
    out->v = mix(a->v, b->v, t);
  }
  // Overwrites the interpolated value, so rounding cannot leave the new vertex slightly off the
  // plane.
  if (plane->snap) out->*plane->snap = plane->snapValue;
}

void rnClipPass(const ClipPlane* plane, RenderVertex** list, int32_t* count, RenderVertex** spare) {
  RenderVertex* in = *list;
  int32_t n = *count;
  float d[RN_MAX_VERTICES];
  int32_t inside = 0;
  for (int32_t i = 0; i < n; i++) {
    d[i] = plane->distance(&in[i], plane);
    if (d[i] >= 0.0f) inside++;
  }
  // Nothing is copied or swapped here, so an uncut list keeps its buffer.
  if (inside == n) return;
  if (inside == 0) {
    *list = nullptr;
    *count = 0;
    return;
  }
  RenderVertex* out = *spare;
  int32_t m = 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t next = i + 1 == n ? 0 : i + 1;
    bool here = d[i] >= 0.0f, there = d[next] >= 0.0f;
    // An inside vertex adds itself, and an edge that changes sides adds a crossing; the room is
    // checked before either is written.
    int32_t need = (here ? 1 : 0) + (here != there ? 1 : 0);
    if (m + need > RN_MAX_VERTICES) {
      *list = nullptr;
      *count = 0;
      return;
    }
    if (here) out[m++] = in[i];
    if (here != there) {
      // The signs differ here, so the divisor is not 0: from 3 to -1, t = -1 / -4 = 0.25.
      float t = d[next] / (d[next] - d[i]);
      rnClipCrossing(&out[m++], &in[i], &in[next], t, plane);
    }
  }
  *spare = in;
  *list = out;
  *count = m;
}

int rnClipPlanes(const ClipPlane* planes, int n, RenderVertex* input, RenderVertex* scratch, int32_t* count,
                 RenderVertex** result) {
  RenderVertex* list = input;
  RenderVertex* spare = scratch;
  if (*count < 1 || *count > RN_MAX_CLIP_INPUT) {
    *count = 0;
    *result = nullptr;
    return 0;
  }
  for (int i = 0; i < n && list; i++) rnClipPass(&planes[i], &list, count, &spare);
  *result = list;
  return 0;
}
