// The field model of a terrain: every field's ground objects, spawn points
// and towers, the countries' headquarters and factories, the placement
// markers of the field types, and the boats of the convoys with their
// paths. All of it is model text for the model compiler.
#include "field_gen.h"

#include <cstdio>
#include <sstream>

namespace {

const int32_t kHalfCell = 0x40000;

int32_t cellCentre(int32_t c) { return c * 2 * kHalfCell + kHalfCell; }

std::string name7(const char* format, int32_t a, int32_t b = 0) {
  char n[32];
  snprintf(n, sizeof n, format, a, b);
  return n;
}

// A building: a box with its faces of the intact part, a flat rubble
// polygon of the damaged part, a roof patch in the owner's colour and, for
// a tower or a headquarters, an eye point; an artillery battery's guns are
// the three vertices of its part-151 polygon on the roof.
void building(std::ostringstream& t, const std::string& name, int32_t x, int32_t y, int32_t z, int32_t w,
              int32_t h, bool eye, bool guns = false) {
  t << "node " << name << " kind 7 at " << x << ' ' << y << ' ' << z << "\n";
  t << "  box " << -w << " 0 " << -w << ' ' << w << ' ' << h << ' ' << w << " part " << kPartIntact
    << " color 0xFF6E7C8C\n";
  t << "  poly " << -w / 2 << ' ' << h + 1 << ' ' << -w / 2 << ' ' << -w / 2 << ' ' << h + 1 << ' ' << w / 2 << ' '
    << w / 2 << ' ' << h + 1 << ' ' << w / 2 << ' ' << w / 2 << ' ' << h + 1 << ' ' << -w / 2 << " part "
    << kPartOwnerColour << " flags 12 color 0xFF808080\n";
  t << "  poly " << -w << " 2 " << -w << ' ' << -w << " 2 " << w << ' ' << w << " 2 " << w << ' ' << w << " 2 "
    << -w << " part " << kPartDamaged << " flags 12 color 0xFF303030\n";
  if (eye)
    t << "  poly 0 " << h + 600 << " 0 0 " << h + 600 << " 1000 100 " << h + 600 << " 0 part " << kPartEye
      << " flags 14 color 0xFF000000\n";
  if (guns)
    t << "  poly " << -w / 2 << ' ' << h + 100 << " 0 0 " << h + 100 << ' ' << w / 2 << ' ' << w / 2 << ' ' << h + 100
      << " 0 part " << kPartEye << " flags 14 color 0xFF000000\n";
  t << "end\n";
}

// A marker: an invisible point with a direction (part 151 from its first
// vertex toward its second).
void marker(std::ostringstream& t, const std::string& name, int32_t x, int32_t y, int32_t z, int32_t dx,
            int32_t dz) {
  t << "node " << name << " kind 0 flags 4 at " << x << ' ' << y << ' ' << z << "\n";
  t << "  poly 0 0 0 " << dx << " 0 " << dz << ' ' << (dz ? 100 : 0) << " 0 " << (dz ? 0 : 100) << " part "
    << kPartEye << " flags 14 color 0xFF000000\n";
  t << "end\n";
}

}  // namespace

// The objects of one field and their offsets: along the runway a, across
// it p (beside the runway's cell, in the neighbouring cell's middle so a
// solid stands in one grid cell).
struct FieldObject {
  const char* code;  // kind code and number, 4 characters
  int32_t along, across, size, height;
};
static const FieldObject kFieldObjects[] = {
    {"C000", 0, 400000, 1500, 1200},     {"C100", 60000, 400000, 1200, 3600}, {"TW00", 60000, 460000, 1800, 2400},
    {"HG00", -120000, 400000, 4000, 2400}, {"HG01", -180000, 400000, 4000, 2400}, {"G000", 120000, 460000, 400, 300},
    {"G100", 180000, 460000, 200, 150},  {"G200", 180000, 380000, 250, 200}, {"G300", 120000, 380000, 300, 250},
    {"G400", -60000, 460000, 500, 400},  {"RD00", -60000, 380000, 600, 1800}, {"BO00", 0, 500000, 1200, 800},
    {"ST00", -120000, 500000, 2500, 1500}, {"CM00", -180000, 500000, 900, 600}, {"WM00", 180000, 500000, 900, 600},
    {"FM00", 120000, 500000, 900, 900},  {"LM00", 60000, 500000, 900, 900},  {"SM00", -60000, 500000, 900, 900},
    {"AS00", -180000, 460000, 700, 700}, {"PL00", -120000, 460000, 700, 700}, {"DM01", 0, 460000, 800, 500},
    {"BE00", -180000, 380000, 500, 300}, {"XHG1", -120000, 380000, 400, 400}, {"HQ00", 0, 380000, 1200, 1200},
};

std::string tgFieldModelText(const TgDescription& d, const std::vector<int32_t>& heights) {
  std::ostringstream t;
  t << "# The field model: fields, countries, field-type markers and convoys.\nmodel placed\n";
  for (size_t k = 0; k < d.fields.size(); k++) {
    const TgField& f = d.fields[k];
    // The markers (hidden, never settled) stand at the field's height; every
    // other node is stored relative to the ground, on which the loader
    // settles it when it places the model.
    int32_t n = (int32_t)k + 1, y = heights[k], base = 0;
    int32_t cx = cellCentre(f.x), cz = cellCentre(f.z);
    // Runway axis (ax, az) and across it (px, pz), as unit steps.
    int32_t ax = f.alongX ? 1 : 0, az = f.alongX ? 0 : 1, px = az, pz = ax;
    auto at = [&](int32_t along, int32_t across, int32_t* x, int32_t* z) {
      *x = cx + ax * along + px * across;
      *z = cz + az * along + pz * across;
    };
    int32_t half = f.length * kHalfCell - 20000;
    marker(t, name7("F%02dE000", n), cx - ax * (half - 20000), y, cz - az * (half - 20000), ax * 1000, az * 1000);
    marker(t, name7("F%02dE001", n), cx + ax * (half - 20000), y, cz + az * (half - 20000), -ax * 1000, -az * 1000);
    marker(t, name7("F%02dE002", n), cx + px * 300000, y, cz + pz * 300000, ax * 1000, az * 1000);
    // The runway and its taxiway: flat ground-test strips.
    t << "node " << name7("F%02dRW00", n) << " kind 1 at " << cx << ' ' << base << ' ' << cz << "\n";
    int32_t w = 9000, l = half;
    int32_t rx = ax ? l : w, rz = ax ? w : l;
    t << "  poly " << -rx << " 20 " << -rz << ' ' << -rx << " 20 " << rz << ' ' << rx << " 20 " << rz << ' ' << rx
      << " 20 " << -rz << " part " << kPartRunway << " flags 1 color 0xFF6A7070\nend\n";
    int32_t tx, tz;
    at(0, 330000, &tx, &tz);
    t << "node " << name7("F%02dTX00", n) << " kind 1 at " << tx << ' ' << base << ' ' << tz << "\n";
    rx = ax ? 200000 : 5000, rz = ax ? 5000 : 200000;
    t << "  poly " << -rx << " 20 " << -rz << ' ' << -rx << " 20 " << rz << ' ' << rx << " 20 " << rz << ' ' << rx
      << " 20 " << -rz << " part " << kPartRunway << " flags 1 color 0xFF707474\nend\n";
    for (const FieldObject& o : kFieldObjects) {
      int32_t x, z;
      at(o.along, o.across, &x, &z);
      std::string name = "F" + name7("%02d", n) + o.code;
      bool eye = o.code[0] == 'C' && o.code[2] == '0';
      bool guns = o.code[0] == 'W' && o.code[1] == 'M';
      building(t, name, x, base, z, o.size, o.height, eye, guns);
    }
    // Field types placed at the field: one turned with the marker (LT),
    // one keeping its heights (UT).
    int32_t mx, mz;
    at(-240000, 560000, &mx, &mz);
    marker(t, name7("LT%02dF%02d", (int32_t)(k % TG_DESIGNED_TYPES), n), mx, y, mz, 1000, 0);
    at(240000, 560000, &mx, &mz);
    marker(t, name7("UT%02dF%02d", TG_DESIGNED_TYPES + (int32_t)k, n), mx, y, mz, 0, 1000);
  }
  for (const TgCountry& c : d.countries) {
    int32_t x = cellCentre(c.x), z = cellCentre(c.z), y = c.height, base = 0;
    // Country 2's headquarters is written with the alternative first
    // letter the loader rewrites.
    building(t, name7(c.number == 2 ? "^%02dHQ00" : "C%02dHQ00", c.number), x, base, z, 2500, 2000, false);
    building(t, name7("C%02dC100", c.number), x + 60000, base, z, 1500, 4000, true);
    building(t, name7("C%02dST00", c.number), x - 60000, base, z + 60000, 3000, 2200, false);
    building(t, name7("C%02dST01", c.number), x + 60000, base, z + 120000, 3000, 2200, false);
    marker(t, name7("LT%02dC%02d", TG_TOWN_TYPE, c.number), x, y, z - 120000, 1000, 0);
  }
  for (size_t k = 0; k < d.convoys.size(); k++) {
    const TgConvoy& v = d.convoys[k];
    // The convoy marker: characters 5 and 6 the field number.
    t << "node " << name7("Z0%cCV%02d", 'A' + (int32_t)k, v.field) << " kind 0 flags 4 at " << cellCentre(v.x)
      << " 0 " << cellCentre(v.z) << "\n  vertices 0 0 0 0 0 1000\nend\n";
    for (int32_t b = 0; b < v.boats; b++) {
      // A task group: its key names its row of the task-group table.
      int32_t x = cellCentre(v.x) - v.radius * 2 * kHalfCell, z = cellCentre(v.z) - b * 40000;
      t << "node " << name7("ZG%02d%02d", (int32_t)k, b) << " kind 0 flags 4 at " << x << " 0 " << z
        << "\n  vertices 0 0 0 0 0 1000\nend\n";
    }
  }
  return t.str();
}

std::string tgTaskGroupTable(const TgDescription& d) {
  std::ostringstream t;
  t << "# key station boat path field\n";
  for (size_t k = 0; k < d.convoys.size(); k++) {
    const TgConvoy& v = d.convoys[k];
    for (int32_t b = 0; b < v.boats; b++)
      t << name7("%02d%02d", (int32_t)k, b) << ' ' << (char)('A' + (b ? 1 : 0)) << ' ' << (char)('A' + b % TG_BOAT_TYPES)
        << ' ' << name7("%02d", (int32_t)k) << ' ' << name7("%02d", v.field) << "\n";
  }
  return t.str();
}

std::string tgFieldTypeText(int32_t type) {
  std::ostringstream t;
  t << "# FT" << (type < 10 ? "0" : "") << type << ": a field type, placed by LT and UT markers.\n";
  auto hut = [&](const char* name, int32_t x, int32_t z, int32_t w, int32_t h) {
    t << "node " << name << " kind 7 at " << x << " 0 " << z << "\n  box " << -w << " 0 " << -w << ' ' << w << ' '
      << h << ' ' << w << " part " << kPartIntact << " color 0xFF5A6A7A\n  poly " << -w << " 2 " << -w << ' ' << -w
      << " 2 " << w << ' ' << w << " 2 " << w << ' ' << w << " 2 " << -w << " part " << kPartDamaged
      << " flags 12 color 0xFF303030\nend\n";
  };
  switch (type) {
    case 0:  // a row of hangars
      hut("F00HG10", 0, 0, 3000, 2000), hut("F00HG11", 8000, 0, 3000, 2000), hut("F00HG12", 16000, 0, 3000, 2000);
      break;
    case 1:  // a flak battery
      hut("F00G010", 0, 0, 300, 300), hut("F00G011", 3000, 0, 300, 300), hut("F00G212", 0, 3000, 250, 200);
      break;
    case 2:  // a fuel and ammunition dump
      hut("F00CM10", 0, 0, 800, 500), hut("F00CM11", 2500, 0, 800, 500), hut("F00WM10", 0, 2500, 800, 500);
      break;
    case 3:  // a radar site
      hut("F00RD10", 0, 0, 500, 2000), hut("F00G110", 2000, 0, 200, 150);
      break;
    case 4:  // barracks
      hut("F00LM10", 0, 0, 1500, 800), hut("F00LM11", 4000, 0, 1500, 800);
      break;
    case TG_TOWN_TYPE:  // a town block of a country
      hut("C00ST10", 0, 0, 2000, 1500), hut("C00ST11", 5000, 0, 2000, 1800), hut("C00SM10", 0, 5000, 1500, 1000);
      break;
    default:  // a small shed with its shadow
      hut("F00SM10", 0, 0, 400 + 20 * type, 400);
      t << "node ~S" << (type < 10 ? "0" : "") << type << " kind 1\n  poly -600 1 -600 -600 1 600 600 1 600 600 1 -600"
        << " flags 12 color 0x80000000\nend\n";
  }
  return t.str();
}

std::string tgBoatModelText(int32_t type) {
  // A carrier (type 0) and two kinds of escort: hull, gun, wake, shadow,
  // path node and the station offset of each station letter.
  std::ostringstream t;
  int32_t l = type == 0 ? 30000 : 12000, w = type == 0 ? 4000 : 1600;
  t << "# FTB" << (char)('A' + type) << ": a boat.\n";
  t << "node " << name7(type == 0 ? "F00CB%02d" : "F00BB%02d", type + 1) << " kind 7\n  prism 0 " << w
    << ' ' << -w << ' ' << -l << ' ' << -w << ' ' << l - w << " 0 " << l << ' ' << w << ' ' << l - w << ' ' << w << ' '
    << -l << " part " << kPartIntact << " color 0xFF707070\nend\n";
  t << "node " << name7("F00G2%02d", type + 1) << " kind 7 at 0 " << w << ' ' << l / 2
    << "\n  box -300 0 -300 300 400 300 color 0xFF505050\nend\n";
  for (int32_t k = 0; k < 3; k++)
    t << "node ~W000" << k << " kind 1 at 0 0 " << -l - k * 4000 << "\n  poly -" << w << " 1 -2000 -" << w << " 1 2000 "
      << w << " 1 2000 " << w << " 1 -2000 flags 14 color 0xC0FFFFFF\nend\n";
  t << "node ~SH kind 1\n  poly -" << w << " 1 -" << l << " -" << w << " 1 " << l << ' ' << w << " 1 " << l << ' '
    << w << " 1 -" << l << " flags 12 color 0x80000000\nend\n";
  t << "node P kind 0 flags 4\n  vertices 0 0 0 0 0 1\nend\n";
  // Station offsets are 100 times vertex 1 - vertex 0: A about the
  // leader's own place, B 400 feet astern of the boat ahead.
  t << "node GRPOSA kind 0 flags 4\n  vertices 0 0 0 0 0 1\nend\n";
  t << "node GRPOSB kind 0 flags 4\n  vertices 0 0 0 0 0 -480\nend\n";
  return t.str();
}

std::string tgPathModelText(const TgDescription& d) {
  std::ostringstream t;
  t << "# BTPAS00: the convoys' paths; each ends where it began and goes on\n# along itself.\n";
  for (size_t k = 0; k < d.convoys.size(); k++) {
    const TgConvoy& v = d.convoys[k];
    int32_t cx = cellCentre(v.x), cz = cellCentre(v.z), r = v.radius * 2 * kHalfCell;
    t << "node " << name7("P%02d0%02d", (int32_t)k, (int32_t)k) << " kind 0 flags 4 at " << cx << " 0 " << cz
      << "\n  vertices " << -r << " 0 0 0 0 " << r << ' ' << r << " 0 0 0 0 " << -r << "\nend\n";
  }
  return t.str();
}
