// The results panels of the offline missions: one small panel per mission
// type below the menu panel, showing the mission's counters and score from
// the statistics (ai/stats.h), and a panel of the scoring's point values.
// Each exists at most once; apCloseResultsPanels (ui/panels.h) closes all.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum { AP_RESULT_TYPES = 5 };
enum : uint16_t { AP_DLG_RESULTS_DETAIL = 140 };
enum { AP_RESULTS_FLY_AGAIN = 1300, AP_RESULTS_DETAIL = 1350 };

// The dialog of a mission type's panel (0 outside 0..4).
uint16_t apResultsDialog(int32_t missionType);
// Opens the panel of the mission type: -1 when it is open (or the type is
// outside 0..4, or the panel cannot be made), else 0.
int apOpenResultsPanel(int32_t missionType);
int apOpenResultsDetail();
void apCloseResultsPanel(int32_t missionType);
void apCloseResultsDetail();
// The panel's window, 0 when it is not open.
PfWindow apResultsWindow(int32_t missionType);
PfWindow apResultsDetailWindow();
