#include "showcase_checks.h"

#include "platform/win/pf_control_paint.h"
#include "showcase.h"

#include <algorithm>

namespace {

int darkest(uint32_t p) { return std::min({(int)(p >> 16 & 0xFF), (int)(p >> 8 & 0xFF), (int)(p & 0xFF)}); }

struct Checker {
  const PixelAt& at;
  std::string faults;

  int count(ShowcaseRect r, const std::function<bool(uint32_t)>& test) const {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; y++)
      for (int32_t x = r.left; x < r.right; x++) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  int ink(ShowcaseRect r) const {
    return count(r, [](uint32_t p) { return darkest(p) < 0x50; });
  }
  int colour(ShowcaseRect r, uint32_t rgb) const {
    return count(r, [rgb](uint32_t p) { return p == rgb; });
  }
  void expect(bool ok, const std::string& what, int got) {
    if (!ok) faults += what + " (" + std::to_string(got) + ")\n";
  }
};

ShowcaseRect part(ShowcaseRect r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return ShowcaseRect{r.left + left, r.top + top, right > 0 ? r.left + right : r.right + right,
                      bottom > 0 ? r.top + bottom : r.bottom + bottom};
}

}  // namespace

std::string showcaseFaults(const PixelAt& at, bool aircraftDropped) {
  Checker c{at, ""};
  int n;
  // The group box: its title, and the etched frame down its left side.
  n = c.ink(part(kScGroup, 6, 0, 60, 14));
  c.expect(n > 20, "the group box's title has no ink", n);
  n = c.colour(part(kScGroup, 0, 20, 1, -5), PF_SHADOW_COLOR);
  c.expect(n > 80, "the group box has no frame", n);
  // Radio buttons: a label each; the chosen one (Veteran) has the dot, Ace has none.
  n = c.ink(part(kScNovice, 20, 0, 100, 0));
  c.expect(n > 20, "the radio button's label has no ink", n);
  ShowcaseRect veteran = {kScNovice.left, kScNovice.top + 28, kScNovice.left + 13, kScNovice.bottom + 28};
  n = c.colour(part(veteran, 4, 4, 9, -4), PF_DARK_COLOR);
  c.expect(n >= 9, "the chosen radio button has no dot", n);
  n = c.colour(part(kScAce, 4, 9, 9, -9), PF_DARK_COLOR);
  c.expect(n == 0, "a radio button not chosen has a dot", n);
  // Check boxes: Easy ticked, Shaded not; both labelled.
  ShowcaseRect easyBox = {kScEasy.left + 2, kScEasy.top + 7, kScEasy.left + 11, kScEasy.top + 17};
  ShowcaseRect shadedBox = {kScShaded.left + 2, kScShaded.top + 7, kScShaded.left + 11, kScShaded.top + 17};
  n = c.colour(easyBox, PF_DARK_COLOR);
  c.expect(n > 12, "the checked box has no tick", n);
  n = c.colour(shadedBox, PF_DARK_COLOR);
  c.expect(n == 0, "the unchecked box has a tick", n);
  n = c.ink(part(kScShaded, 20, 0, 100, 0));
  c.expect(n > 20, "the check box's label has no ink", n);
  // Combo boxes: the chosen item's text in the field, the drop button's arrow.
  n = c.ink(part(kScTerrain, 4, 4, -20, -4));
  c.expect(n > 30, "the terrain combo shows no text", n);
  n = c.colour(part(kScTerrain, -18, 4, -2, -4), PF_DARK_COLOR);
  c.expect(n > 8, "the combo box has no drop arrow", n);
  if (aircraftDropped) {
    ShowcaseRect list = kScAircraftList;
    n = c.colour(list, PF_SELECTION_COLOR);
    c.expect(n > 500, "the dropped list shows no highlight", n);
    n = c.ink(list);
    c.expect(n > 100, "the dropped list has no text", n);
  } else {
    n = c.ink(part(kScAircraft, 4, 4, -20, -4));
    c.expect(n > 30, "the aircraft combo shows no text", n);
  }
  // Trackbars: the thumb's light and dark bevel, a sunken channel.
  n = c.colour(kScTrack, PF_LIGHT_COLOR);
  c.expect(n > 20, "the trackbar has no thumb", n);
  n = c.colour(kScTrack, PF_WINDOW_COLOR);
  c.expect(n > 20, "the trackbar has no channel", n);
  n = c.colour(kScVTrack, PF_LIGHT_COLOR);
  c.expect(n > 20, "the vertical trackbar has no thumb", n);
  // The up-down: two arrows.
  n = c.colour(part(kScUpDown, 0, 0, 0, 12), PF_DARK_COLOR) ;
  c.expect(n > 6, "the up arrow is missing", n);
  n = c.colour(part(kScUpDown, 0, 12, 0, 0), PF_DARK_COLOR);
  c.expect(n > 6, "the down arrow is missing", n);
  // The buddy shows the number.
  ShowcaseRect buddy = {kScUpDown.left - 60, kScUpDown.top + 2, kScUpDown.left - 2, kScUpDown.bottom - 2};
  n = c.ink(buddy);
  c.expect(n > 10, "the up-down's buddy shows no number", n);
  // The progress bar: filled about 60 per cent.
  n = c.colour(kScProgress, PF_SELECTION_COLOR);
  int whole = (kScProgress.right - kScProgress.left - 4) * (kScProgress.bottom - kScProgress.top - 4);
  c.expect(n > whole * 45 / 100 && n < whole * 60 / 100, "the progress bar is not filled to its position", n);
  // The list view: header texts, the chosen second row in the selection colour, a scroll bar.
  n = c.ink(part(kScKeys, 2, 2, -20, 20));
  c.expect(n > 60, "the list view's header has no text", n);
  // (The selection colour while it has the focus, the face colour without.)
  n = c.colour(part(kScKeys, 2, 37, -20, 52), PF_SELECTION_COLOR) + c.colour(part(kScKeys, 2, 37, -20, 52), PF_FACE_COLOR);
  c.expect(n > 1000, "the list view's chosen row is not marked", n);
  n = c.ink(part(kScKeys, 2, 54, -20, -2));
  c.expect(n > 200, "the list view's rows have no text", n);
  n = c.colour(part(kScKeys, -17, 22, -1, -1), PF_FACE_COLOR);
  c.expect(n > 300, "the list view has no scroll bar", n);
  // The list box: rows, the chosen one marked, a scroll bar.
  n = c.colour(part(kScList, 1, 32, -18, 48), PF_SELECTION_COLOR);
  c.expect(n > 600, "the list box's chosen row is not marked", n);
  n = c.ink(part(kScList, 1, 1, -18, 30));
  c.expect(n > 60, "the list box's rows have no text", n);
  n = c.colour(part(kScList, -16, 1, -1, -1), PF_FACE_COLOR);
  c.expect(n > 200, "the list box has no scroll bar", n);
  // The tab control: three labels along its top.
  n = c.ink(part(kScTabs, 2, 2, 0, 26));
  c.expect(n > 90, "the tabs have no labels", n);
  return c.faults;
}
