// The window procedures of the common control classes (registered by
// pfRegisterCommonControls).
#pragma once
#include "platform/win/pf_window.h"

PfResult pfComboProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
PfResult pfTabProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
PfResult pfTrackbarProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
PfResult pfUpDownProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
PfResult pfListViewProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);
PfResult pfProgressProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp);

// A record pool of one control class: the window keeps its record's number
// + 1 in its first extra long; the record's first member is its window.
template <typename Rec, int N>
Rec* pfControlRecord(Rec (&pool)[N], PfWindow w) {
  PfLParam n = pfGetWindowLong(w, 0);
  return n > 0 && n <= N && pool[n - 1].window == w ? &pool[n - 1] : nullptr;
}
template <typename Rec, int N>
Rec* pfControlClaim(Rec (&pool)[N], PfWindow w) {
  for (int i = 0; i < N; i++) {
    if (pool[i].window) continue;
    pool[i] = Rec{};
    pool[i].window = w;
    pfSetWindowLong(w, 0, i + 1);
    return &pool[i];
  }
  return nullptr;
}
