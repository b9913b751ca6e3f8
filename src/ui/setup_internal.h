// What the setup sheet's pages share: the run of a page procedure and small
// control helpers.
#pragma once
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdint>

// What a page does; open and apply are required.
struct SetupPageOps {
  void (*open)(PfWindow page);
  // PSNRET_NOERROR, or PSNRET_INVALID to keep the sheet open on the page.
  int (*apply)(PfWindow page);
  // A control changed: WM_COMMAND (code the notification) or a trackbar's
  // scroll (code the scroll code).
  void (*control)(PfWindow page, int32_t id, int32_t code);
  void (*close)(PfWindow page);
  // Other messages; non-zero when taken.
  int (*other)(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult* result);
};
PfResult suRunPage(const SetupPageOps& ops, PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);

// 1 when the pages were opened in the modal sheet.
int suModal();
// The pages in tab order; the overlay sheet shows the first SU_OVERLAY_PAGES.
struct SetupPageKind {
  uint16_t dialog;
  PfDlgProc proc;
  const char* title;
};
extern const SetupPageKind kSuPages[];
// Opens the modeless overlay sheet (suOpenSetup(0)).
void suOpenOverlaySetup();
// The two notes of the first five pages: in the overlay sheet they say where
// the other settings are; in the modal sheet they are empty.
void suShowOverlayNotes(PfWindow page);

int32_t suClamp(int32_t value, int32_t low, int32_t high);
// Clamps before converting, so no float leaves the range of int.
int32_t suRound(double value, int32_t low, int32_t high);
void suSetTrackbar(PfWindow page, int32_t id, int32_t low, int32_t high, int32_t position);
int32_t suTrackbar(PfWindow page, int32_t id);
void suCheck(PfWindow page, int32_t id, int32_t on);
int32_t suChecked(PfWindow page, int32_t id);
// Chooses the radio button of the index among ids (count of them).
void suChooseRadio(PfWindow page, const int32_t* ids, int count, int32_t index);
// The index of the chosen one, or fallback.
int32_t suChosenRadio(PfWindow page, const int32_t* ids, int count, int32_t fallback);
void suSetInt(PfWindow page, int32_t id, int32_t value);
// The number in an edit box, clamped; fallback when it holds none.
int32_t suGetInt(PfWindow page, int32_t id, int32_t low, int32_t high, int32_t fallback);
void suShow(PfWindow page, int32_t id, int show);
// A packed 0x00BBGGRR colour as the window system's 0x00RRGGBB.
inline uint32_t suWindowColor(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// Page procedures.
PfResult suStickPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suFlightPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suSoundPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suHthPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suColorsPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suVideoPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suStickForcePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suNetworkPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suKeyboardPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
PfResult suJoystickMapperProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam);
