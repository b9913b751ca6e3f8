// What the interface needs of the program above it: the end of the session
// that EXIT asks for. One table, filled by the program once at start
// (src/shell/links.cpp); every entry is set there. Everything below the
// interface (the flight, weapons, scene, offline game, sound and voice) the
// dot commands and panels call directly.
#pragma once

struct UiImports {
  // The session ends at the end of this frame.
  void (*requestQuit)();
};

// Copies the table (the program's wiring and tests call it).
void uiSetImports(const UiImports* imports);
// The table in force.
extern UiImports gUiImports;
