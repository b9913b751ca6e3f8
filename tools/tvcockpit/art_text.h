// The cockpit art description: the text a family of aircraft's cockpit is
// written in, and what the compiler reads from it. Coordinates are pixels of
// a 640 x 480 screen; the compiler scales them for the wider screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum ArtInstrumentType : int32_t {
  ART_NEEDLE = 0, ART_NONE = 1, ART_SLIDER = 2, ART_NUMBER = 3, ART_LAMP = 5, ART_IMAGE_SET = 6,
  ART_ALTIMETER = 7, ART_TEXT = 8, ART_GUNSIGHT = 9, ART_TWIN_12 = 10, ART_TWIN_34 = 11, ART_STRIP = 13,
  ART_HORIZON = 14, ART_TWO_HAND = 15,
};

enum { ART_SECTIONS = 64, ART_MAX_INSTRUMENTS = 60, ART_MAX_IMAGES = 64, ART_RECORD_WORDS = 33 };

// A face the compiler paints on the panel under an instrument.
enum ArtFace : int32_t { FACE_NONE, FACE_DIAL, FACE_LAMP, FACE_BOX, FACE_CLOCK };

struct ArtInstrument {
  int32_t type = ART_NONE, gauge = 0;
  int32_t x = 0, y = 0, w = 0, h = 0;  // box (left, top, width, height); dials: centre x, y and radius w
  int32_t inMin = 0, inMax = 0, outMin = 0, outMax = 0;
  int32_t looks[10] = {};  // appearance words: 0x00RRGGBB, 0x01000000 + image, 0
  ArtFace face = FACE_NONE;
  std::string label;
};

// The stored record of an instrument for a screen width (640 or 1024).
void artRecord(const ArtInstrument& in, int32_t screenWidth, int32_t words[ART_RECORD_WORDS]);

// The colour of the dials' faces.
enum : uint32_t { ART_FACE_RGB = 0x0A0A0A };
struct ArtSection;
// A section's instruments as stored. The engine dials' hands are drawn
// behind the panel, through a round window in it, before the panel (the
// program draws those instruments from the last record to the first): each
// is followed by its face, a plain disc of the face's colour (an artificial
// horizon whose sky and ground are that colour), so that the hands turn over
// a face and not over the world.
std::vector<ArtInstrument> artStoredInstruments(const ArtSection& section);
// A 640-screen coordinate at the given width.
int32_t artScale(int32_t v, int32_t screenWidth);

// Panel styles the compiler draws for a section.
enum ArtPanel : int32_t { PANEL_FRONT, PANEL_SIDE, PANEL_REAR, PANEL_UP, PANEL_NOSE, PANEL_AIM, PANEL_DOWN };

struct ArtSection {
  bool used = false;
  ArtPanel panel = PANEL_FRONT;
  std::vector<ArtInstrument> instruments;
};

// Images the compiler draws: needles (pointing right from a pivot at their
// left end) and the compass card strip.
enum ArtImageKind : int32_t { IMAGE_NEEDLE, IMAGE_COMPASS };

struct ArtImage {
  bool used = false;
  ArtImageKind kind = IMAGE_NEEDLE;
  int32_t length = 0, thick = 0;  // needle; compass: width, height
  uint32_t rgb = 0;
  int32_t windowHalf = 0;  // compass: half the window its strip shows
};

struct ArtSegment {
  int32_t x0, y0, x1, y1;
};

struct ArtDescription {
  std::vector<std::string> planes;
  uint32_t panelRgb = 0x404040, trimRgb = 0x202020;
  ArtSection sections[ART_SECTIONS];
  ArtImage images[ART_MAX_IMAGES];
  bool hasGunsight = false;
  std::vector<ArtSegment> gunsight;
};

// Reads a description; false with a message ("file:line: what") on error.
bool artParse(const std::string& text, const std::string& fileName, ArtDescription* out, std::string* error);
