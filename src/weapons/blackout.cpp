// Blackout and red-out: the grey-out accumulator, the forced black-out, the
// red-out hold and the tint they give the player's screen.
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"
#include "weapons/sprites.h"

#include "core/clock.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "render/color.h"
#include "render/cockpit.h"
#include "render/screen_rect.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kRedTint = 0x0000FF;  // packed 0x00BBGGRR

// The timers count milliseconds and are carried from call to call. The lastLevel of -1 matches no
// real level, so the first call applies its tint even when that is 0.
struct BlackoutState {
  bool resetRequested = false;
  int32_t greyMs = 0;       // 0..2,000
  int32_t blackoutMs = 0;   // forced black-out left
  int32_t redHoldMs = 0;
  bool grey = false, red = false;
  int32_t lastLevel = -1;   // nothing applied yet
  int32_t lastDimLevel = 0;
};
BlackoutState gState;

}  // namespace

void fxResetBlackoutRequest() { gState.resetRequested = false; }

// The request is taken up by the call that follows, which clears the timers and, with a load of 0,
// the tint.
void fxResetBlackout() {
  gState.resetRequested = true;
  fxBlackout(0);
}

int32_t fxBlackoutLevel() { return gState.lastLevel < 0 ? 0 : gState.lastLevel; }

void fxResetBlackoutState() { gState = BlackoutState{}; }

// Runs once a frame with the current load: updates the timers, picks black, grey or red, and turns
// the result into a level of 0 to 255.
void fxBlackout(int32_t a) {
  ssLogStep("fxBlackout");
  BlackoutState& s = gState;
  int32_t ms = gClock.frameMs;
  if (s.resetRequested) {
    s.resetRequested = false;
    s.greyMs = s.blackoutMs = s.redHoldMs = 0;
  }
  if (s.blackoutMs > 0) s.blackoutMs -= ms;
  if (s.redHoldMs > 0) s.redHoldMs -= ms;
  s.grey = false;
  // Red starts at -250. At -350 or below the hold is armed, which keeps the screen red after the
  // load eases and shuts out grey meanwhile.
  if (a <= -250 || s.redHoldMs > 0) {
    s.red = true;
    if (a <= -350) s.redHoldMs = FX_REDOUT_HOLD_MS;
  } else {
    s.red = false;
  }
  if (a >= 510 && !s.red) {
    s.grey = true;
    // Grey time builds from 680 upward and drains between 510 and 679. Past the limit it is
    // capped, so a load that stays high arms the full black-out again on each frame.
    if (a >= 680) {
      s.greyMs += ms;
      if (s.greyMs > FX_GREY_LIMIT_MS) {
        s.greyMs = FX_GREY_LIMIT_MS;
        s.blackoutMs = FX_BLACKOUT_MS;
      }
    } else if (s.greyMs > 0) {
      s.greyMs -= ms;
    }
  }
  if (!gFlying) s.grey = s.red = false, s.blackoutMs = 0;
  int64_t level = 0;
  uint32_t colour = kBlack;
  if (s.blackoutMs > 0) {
    if (s.blackoutMs >= 3000) {
      level = 255;
    } else {
      // In the last 3 seconds the stronger of load and time wins. With a = 595 and 1,000 ms left
      // they are 127 and 85, so the level is 127.
      int64_t byLoad = (int64_t)(a - 510) * 255 / 170, byTime = (int64_t)s.blackoutMs * 255 / 3000;
      level = byLoad > byTime ? byLoad : byTime;
    }
  } else if (s.grey) {
    level = (int64_t)(a - 510) * 255 / 170;
  } else if (s.red) {
    if (s.redHoldMs > 0) {
      s.redHoldMs -= ms;
      level = 255;
    } else {
      // Runs from 0 at -250 to 255 at -350; a load of -300 gives 127.
      level = (int64_t)(-250 - a) * 255 / 100;
    }
    colour = kRedTint;
  }
  if (level < 0) level = 0;
  if (level > 255) level = 255;
  if (level == s.lastLevel) return;
  s.lastLevel = (int32_t)level;
  coSetBlend(1, (int32_t)level, (int32_t)level, colour);
  if (gClient2D) {
    int32_t diff = (int32_t)level - s.lastDimLevel;
    // The cockpit art is dimmed again only after a change of more than 50, so small steps leave it
    // alone.
    if (diff > 50 || diff < -50) {
      ckSetArtDimFlag((int32_t)level);
      s.lastDimLevel = (int32_t)level;
    }
    return;
  }
  rnSetScreenTint(colour == kRedTint ? 255 : 0, 0, 0, (int32_t)level);
}

void fxLoadSpritesForFlight() {
  gVectorSprites = gClient2D ? 1 : 0;
  if (!gClient2D) fxLoadSprites();
}
