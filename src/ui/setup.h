// The setup sheet: one tabbed sheet captioned "Setup" whose pages each read
// one settings file when they open and write it on Apply or OK. From the
// front end it is a modal sheet of ten pages; from a flight a modeless sheet
// of the first five. Cancel writes nothing.
#pragma once
#include <cstdint>

// suOpenSetup(modal) is declared in ui/ui.h.
// Destroys the modeless sheet when one is open.
void suCloseSetup();
// The modeless sheet's window, or 0.
uint32_t suSetupWindow();

// The dialog templates of the pages, in tab order.
enum SetupDialog : uint16_t {
  SU_DLG_STICK = 201, SU_DLG_FLIGHT = 210, SU_DLG_SOUND = 209, SU_DLG_HTH = 116, SU_DLG_COLORS = 117,
  SU_DLG_VIDEO = 215, SU_DLG_FORCE = 216, SU_DLG_NETWORK = 120, SU_DLG_KEYS = 101, SU_DLG_BUTTONS = 222,
};
enum { SU_PAGES = 10, SU_OVERLAY_PAGES = 5 };

// The built-in route servers of the Network page: a host name and two
// numeric addresses.
extern const char* const kSuRouteHosts[3];
// The route servers the Network page offers and tests: the built-in ones
// unless others were set (tests set loopback servers; null restores them).
void suSetRouteHosts(const char* const hosts[3]);
const char* suRouteHost(int32_t route);
