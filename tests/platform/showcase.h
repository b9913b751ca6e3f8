// A dialog with one of every control, filled with sample contents, compiled
// from the dialog language of the data kit: what the screenshot tests draw
// and look at. The places below are client pixels of the dialog.
#pragma once
#include "platform/win/pf_winmsg.h"

enum ShowcaseId {
  SC_GROUP = 100, SC_NOVICE, SC_VETERAN, SC_ACE, SC_EASY, SC_SHADED, SC_TERRAIN, SC_TRACK, SC_VTRACK, SC_BUDDY,
  SC_UPDOWN, SC_PROGRESS, SC_KEYS, SC_LIST, SC_TABS, SC_AIRCRAFT,
};

// Places of the controls in client pixels (dialog units times two).
struct ShowcaseRect {
  int32_t left, top, right, bottom;
};
extern const ShowcaseRect kScTerrain, kScAircraft, kScProgress, kScKeys, kScList, kScTabs, kScEasy, kScShaded,
    kScNovice, kScAce, kScTrack, kScVTrack, kScUpDown, kScGroup;
// The dropped list of the aircraft combo box when open.
extern const ShowcaseRect kScAircraftList;

// Builds and fills the dialog (hidden); 0 when it cannot be built. OK and
// Cancel destroy it and post the quit message.
PfWindow showcaseCreate();
