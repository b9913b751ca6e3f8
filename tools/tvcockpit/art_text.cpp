/*
 * Turns the line-based text of a cockpit description into an ArtDescription, and its instruments
 * into fixed-size records of scaled numbers. artParse gives each non-blank line its own Reader,
 * which takes the words off in order and holds the first error found. The order of the text
 * matters: an image must come before the looks that name it, and a section before its instruments.
 * artStoredInstruments and artRecord work on the parsed result, the first adding the faces behind
 * twin dials and the second laying out one record for one screen width.
 */
#include "art_text.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// After a failure the readers keep returning 0 or whatever word comes next instead of stopping, so
// a branch of artParse can read its whole line and leave the check of ok to the end. Values read
// after a failure mean nothing.
struct Reader {
  std::istringstream words;
  std::string where;
  std::string* error;
  bool ok = true;

  // Only the first message is kept, since later ones are mostly its consequences. The result is
  // false in all cases so that artParse can write "return r.fail(...)".
  bool fail(const std::string& what) {
    if (ok) *error = where + ": " + what;
    ok = false;
    return false;
  }
  std::string word(const char* what) {
    std::string w;
    if (!(words >> w)) fail(std::string("expected ") + what);
    return w;
  }
  int32_t number(const char* what, int32_t lo, int32_t hi) {
    std::string w = word(what);
    if (!ok) return 0;
    char* end = nullptr;
    long v = strtol(w.c_str(), &end, 10);
    // A leftover character at end rejects input such as "12x". A number too long for strtol comes
    // back as the largest or smallest long, which the range test then refuses.
    if (*end || w.empty() || v < lo || v > hi) {
      fail(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return 0;
    }
    return (int32_t)v;
  }
  uint32_t colour(const char* what) {
    std::string w = word(what);
    if (!ok) return 0;
    char* end = nullptr;
    // The # is stepped over only when it is there. Reading w[0] is valid because ok means that the
    // word is not empty.
    unsigned long v = strtoul(w.c_str() + (w[0] == '#'), &end, 16);
    if (w[0] != '#' || w.size() != 7 || *end) {
      fail(std::string(what) + " must be a colour #RRGGBB");
      return 0;
    }
    return (uint32_t)v;
  }
  // #RRGGBB, @image or 0.
  int32_t look(const ArtDescription* d) {
    std::string w = word("an appearance");
    if (!ok) return 0;
    if (w == "0") return 0;
    if (w[0] == '@') {
      char* end = nullptr;
      long n = strtol(w.c_str() + 1, &end, 10);
      // An image counts only once its own line has been read, so "@5" above "image 5 ..." is an
      // error. Below it, "@5" becomes 0x01000005.
      if (*end || n < 0 || n >= ART_MAX_IMAGES || !d->images[n].used) {
        fail("appearance " + w + " names no image");
        return 0;
      }
      return 0x01000000 + (int32_t)n;
    }
    // Steps back over the word so that colour() can read it again and make its own checks. seekg
    // clears the end-of-line state first, so this also works for the last word of a line.
    words.seekg(-(std::streamoff)w.size(), std::ios::cur);
    return (int32_t)colour("an appearance");
  }
  // A label is optional: a missing one gives an empty string and no error. It is a single word, so
  // a label typed with real blanks is caught by end().
  std::string label() {
    std::string w;
    if (!(words >> w)) return "";
    for (char& c : w)
      if (c == '_') c = ' ';
    return w;
  }
  void end() {
    std::string extra;
    if (ok && (words >> extra)) fail("unexpected '" + extra + "'");
  }
};

// The position in this list is cast straight to ArtPanel, so the order must match that enum: "aim"
// is 5, as is PANEL_AIM.
const char* const kPanels[] = {"front", "side", "rear", "up", "nose", "aim", "down"};

}  // namespace

// The division drops the fraction: at 1024, 5 gives 8, but 3 gives 4 (4.8). The sum of two scaled
// lengths can thus be a pixel short of the scaled sum, so scale edges rather than lengths where
// parts must meet.
int32_t artScale(int32_t v, int32_t screenWidth) { return v * screenWidth / 640; }

// Fills words 0 to 19; the rest of the record stays 0 from the loop below. What words 2 to 5 hold
// depends on the type, and types without a case leave them 0.
void artRecord(const ArtInstrument& in, int32_t width, int32_t words[ART_RECORD_WORDS]) {
  for (int i = 0; i < ART_RECORD_WORDS; i++) words[i] = 0;
  auto s = [width](int32_t v) { return artScale(v, width); };
  words[0] = in.type;
  words[1] = in.gauge;
  switch (in.type) {
    case ART_NEEDLE: case ART_ALTIMETER: case ART_TWIN_12: case ART_TWIN_34: case ART_TWO_HAND: {
      // The needle from the centre; its length is the diagonal of the box
      // the two points make, so the second point lies length - 1 to the right.
      int32_t length = s(in.w) * 4 / 5;
      // With radius 50 at 640 the length is 40, so the second point is 39 to the right and 1 up.
      words[2] = s(in.x), words[3] = s(in.y);
      words[4] = words[2] + length - 1, words[5] = words[3] - 1;
      break;
    }
    case ART_LAMP: case ART_NUMBER: case ART_TEXT: case ART_IMAGE_SET: case ART_HORIZON:
      // x0 <= x1, y0 the bottom.
      words[2] = s(in.x), words[3] = s(in.y + in.h) - 1;
      words[4] = s(in.x + in.w) - 1, words[5] = s(in.y);
      break;
    case ART_STRIP:
      // Only the position is scaled. The window keeps its size in image pixels, since the card
      // image is not scaled: x 100 and w 40 give 160 to 200 at 1024.
      words[2] = s(in.x), words[3] = s(in.y);
      words[4] = s(in.x) + in.w, words[5] = s(in.y) + in.h;
      break;
    case ART_GUNSIGHT:
      // The inner end is a distance from the middle of the screen: 20 at 1024 gives 512 + 32 =
      // 544.
      words[2] = width / 2 + s(in.x);
      break;
    default:
      break;
  }
  words[6] = in.inMin, words[7] = in.inMax;
  bool pixels = in.type == ART_STRIP;  // strip offsets are image columns, not screen pixels
  words[8] = pixels ? in.outMin : in.outMin, words[9] = pixels ? in.outMax : in.outMax;
  for (int i = 0; i < 10; i++) words[10 + i] = in.looks[i];
}

std::vector<ArtInstrument> artStoredInstruments(const ArtSection& section) {
  std::vector<ArtInstrument> out;
  for (const ArtInstrument& in : section.instruments) {
    out.push_back(in);
    if (in.type != ART_TWIN_12 && in.type != ART_TWIN_34) continue;
    // A square a little wider than the window, so that its inscribed disc,
    // which stays covered however the square turns, fills the window.
    ArtInstrument face;
    face.type = ART_HORIZON;
    // For a radius of 30 the square starts 33 left of and above the centre and is 66 wide, so it
    // stays centred on the dial with a margin of 3.
    face.x = in.x - in.w - 3, face.y = in.y - in.w - 3;
    face.w = face.h = 2 * in.w + 6;
    face.looks[0] = face.looks[1] = (int32_t)ART_FACE_RGB;
    out.push_back(face);
  }
  return out;
}

// Expects a fresh description: planes are appended, and a section already in use is refused. On
// false, d may be partly filled and must not be used.
bool artParse(const std::string& text, const std::string& fileName, ArtDescription* d, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  ArtSection* section = nullptr;
  while (std::getline(lines, line)) {
    lineNumber++;
    size_t hash = line.find("//");
    if (hash != std::string::npos) line.erase(hash);
    Reader r{std::istringstream(line), fileName + ":" + std::to_string(lineNumber), error};
    std::string key;
    // Blank and comment-only lines end here, but they have been counted, so the line numbers in
    // messages stay right.
    if (!(r.words >> key)) continue;
    ArtInstrument in;
    // Branches that do not describe an instrument clear this; the others fill in, which is
    // appended to the current section after the chain.
    bool instrument = true;
    if (key == "planes") {
      instrument = false;
      std::string name;
      while (r.words >> name) {
        if (name.size() > 12) return r.fail("plane name " + name + " is longer than 12 characters");
        d->planes.push_back(name);
      }
    } else if (key == "colours") {
      instrument = false;
      d->panelRgb = r.colour("the panel colour");
      d->trimRgb = r.colour("the trim colour");
    } else if (key == "image") {
      instrument = false;
      int32_t n = r.number("an image number", 0, ART_MAX_IMAGES - 1);
      std::string kind = r.word("needle or compass");
      // A bad number reads as 0, so the index is valid even then, and the line is still refused at
      // the end.
      ArtImage& im = d->images[n];
      if (kind == "needle") {
        im.kind = IMAGE_NEEDLE;
        im.length = r.number("a length", 4, 200);
        im.thick = r.number("a thickness", 1, 9);
        im.rgb = r.colour("a colour");
      } else if (kind == "compass") {
        im.kind = IMAGE_COMPASS;
        im.length = r.number("a width", 64, 256);
        im.thick = r.number("a height", 8, 64);
      } else {
        return r.fail("an image is a needle or a compass");
      }
      im.used = true;
    } else if (key == "section") {
      instrument = false;
      int32_t n = r.number("a section", 0, ART_SECTIONS - 1);
      std::string panel = r.word("a panel style");
      section = &d->sections[n];
      if (section->used) return r.fail("section " + std::to_string(n) + " is described twice");
      section->used = true;
      size_t k = 0;
      while (k < sizeof kPanels / sizeof kPanels[0] && panel != kPanels[k]) k++;
      if (k == sizeof kPanels / sizeof kPanels[0]) return r.fail("unknown panel style " + panel);
      section->panel = (ArtPanel)k;
    } else if (key == "sight") {
      instrument = false;
      ArtSegment seg;
      // Comma expressions run from left to right, so the words are taken in the order of the
      // fields. As arguments of one call they would have no fixed order.
      seg.x0 = r.number("x0", -320, 320), seg.y0 = r.number("y0", -240, 240);
      seg.x1 = r.number("x1", -320, 320), seg.y1 = r.number("y1", -240, 240);
      d->hasGunsight = true;
      d->gunsight.push_back(seg);
    } else if (key == "needle") {
      in.type = ART_NEEDLE, in.face = FACE_DIAL;
      in.gauge = r.number("a gauge", 0, 98);
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479), in.w = r.number("a radius", 4, 200);
      in.inMin = r.number("input minimum", -1000000, 1000000), in.inMax = r.number("input maximum", -1000000, 1000000);
      in.outMin = r.number("output minimum", -720, 720), in.outMax = r.number("output maximum", -720, 720);
      in.looks[0] = r.look(d);
      in.label = r.label();
    } else if (key == "altimeter") {
      in.type = ART_ALTIMETER, in.face = FACE_DIAL, in.gauge = 12;
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479), in.w = r.number("a radius", 4, 200);
      in.outMin = in.outMax = 0;
      in.inMin = 0, in.inMax = 1000;
      for (int i = 0; i < 3; i++) in.looks[i] = r.look(d);
      in.label = r.label();
    } else if (key == "twin") {
      // The number typed is itself the type: 10 is ART_TWIN_12 and 11 is ART_TWIN_34.
      in.type = r.number("10 or 11", 10, 11), in.face = FACE_DIAL;
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479), in.w = r.number("a radius", 4, 200);
      in.inMin = 0, in.inMax = 100;
      in.outMin = r.number("output minimum", -720, 720), in.outMax = r.number("output maximum", -720, 720);
      for (int i = 0; i < 2; i++) in.looks[i] = r.look(d);
      in.label = r.label();
    } else if (key == "lamp") {
      in.type = ART_LAMP, in.face = FACE_LAMP;
      in.gauge = r.number("a gauge", 0, 98);
      int32_t cx = r.number("x", 0, 639), cy = r.number("y", 0, 479), rad = r.number("a radius", 2, 50);
      // Lamps are written as centre and radius but stored as a box: centre 100, 200 with radius 10
      // becomes left 90, top 190, 20 by 20. Near the screen's edge, left or top can be negative.
      in.x = cx - rad, in.y = cy - rad, in.w = in.h = 2 * rad;
      in.inMin = r.number("input minimum", -1000000, 1000000), in.inMax = r.number("input maximum", -1000000, 1000000);
      in.outMin = 0, in.outMax = 1;
      in.looks[0] = r.look(d), in.looks[1] = r.look(d);
      in.label = r.label();
    } else if (key == "strip") {
      in.type = ART_STRIP, in.face = FACE_BOX;
      in.gauge = r.number("a gauge", 0, 98);
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479);
      in.inMin = r.number("input minimum", -1000000, 1000000), in.inMax = r.number("input maximum", -1000000, 1000000);
      in.looks[0] = r.look(d);
      // The top byte tells an image from a colour; the low byte, used below, is the image number.
      if (r.ok && (in.looks[0] >> 24) != 1) return r.fail("a strip needs an image");
      in.w = r.number("the window width", 8, 200);
      in.label = r.label();
      if (r.ok) {
        const ArtImage& im = d->images[in.looks[0] & 0xFF];
        in.h = im.thick;
        int32_t half = in.w / 2;
        // The output is the image column at the middle of the window, kept half a window from both
        // ends. A card 256 wide with a window of 50 runs from 25 to 230. windowHalf passes the
        // same margin to artDrawImage, so that the drawn headings agree with this range.
        in.outMin = half, in.outMax = im.length - 1 - half;
        d->images[in.looks[0] & 0xFF].windowHalf = half;
        if (in.outMax <= in.outMin) return r.fail("the strip image is narrower than its window");
      }
    } else if (key == "horizon") {
      in.type = ART_HORIZON, in.face = FACE_BOX;
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479);
      in.w = r.number("a width", 8, 300), in.h = r.number("a height", 8, 300);
      for (int i = 0; i < 3; i++) in.looks[i] = r.look(d);
    } else if (key == "number") {
      in.type = ART_NUMBER, in.face = FACE_BOX;
      in.gauge = r.number("a gauge", 0, 98);
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479);
      in.w = r.number("a width", 8, 300), in.h = r.number("a height", 8, 100);
      in.looks[0] = r.look(d);
      in.label = r.label();
    } else if (key == "gunsight") {
      // The looks serve as plain 0 or 1 switches here, not as appearances, and the face stays
      // FACE_NONE, so nothing is painted on the panel.
      in.type = ART_GUNSIGHT;
      in.x = r.number("the ladder's inner end", 0, 300);
      in.looks[0] = r.number("range and ladder (0 or 1)", 0, 1);
      in.looks[1] = r.number("sight picture (0 or 1)", 0, 1);
    } else if (key == "clock") {
      // A clock is only paint: its record has type ART_NONE and no position, while the face draws
      // the dial and its fixed hands.
      in.type = ART_NONE, in.face = FACE_CLOCK;
      in.x = r.number("x", 0, 639), in.y = r.number("y", 0, 479), in.w = r.number("a radius", 4, 200);
      in.label = r.label();
    } else {
      return r.fail("unknown line '" + key + "'");
    }
    if (instrument) {
      if (!section) return r.fail("an instrument before the first section");
      // The message spells out ART_MAX_INSTRUMENTS, so the two must change together.
      if (section->instruments.size() >= ART_MAX_INSTRUMENTS) return r.fail("more than 60 instruments in a section");
      section->instruments.push_back(in);
    }
    // This one check covers all the reads above, including words left over. An instrument from a
    // bad line may already have been appended, which does not matter as the whole parse fails.
    r.end();
    if (!r.ok) return false;
  }
  if (d->planes.empty()) {
    *error = fileName + ": no planes line";
    return false;
  }
  return true;
}
