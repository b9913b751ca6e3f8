// What the flight asks of the interface above it. The interface fills the
// links when its panels start (apInit); a link left null is done without.
#pragma once

struct FcUiLinks {
  int (*focusIsEdit)();           // 1 while the keyboard focus is in an edit field: the keys are its
  int (*openKeyReference)();      // the key reference sheet (KF_KEYHELP)
  int (*closePanelsForFlight)();  // the between-flight panels go when a flight starts
  int (*openMenuPanel)();         // the menu panel comes back when it ends
  int (*showResults)();           // and, offline, the mission's results panel
};

// Copies the links (null: none).
void fcSetUiLinks(const FcUiLinks* links);
const FcUiLinks& fcUiLinks();
