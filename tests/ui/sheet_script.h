// Driving a modal property sheet from a test: the script's steps run one per
// idle turn of the headless queue (while the sheet's loop would wait), and
// the sheet and its current page are found from the focus.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <functional>
#include <vector>

// Runs the steps, one each idle turn, from the first; the idle turn after the
// last says nothing more will come. Installs itself as the headless idle
// function; sheetScriptStop takes it away.
void sheetScript(std::vector<std::function<void()>> steps);
void sheetScriptStop();
// How many steps have run.
size_t sheetScriptDone();
size_t sheetScriptSize();

// The sheet holding the focus, and its current page; 0 when none.
PfWindow scriptSheet();
PfWindow scriptPage();
// A left click (down and up) at the window's client point, as input.
void scriptClick(PfWindow window, int32_t x, int32_t y);
