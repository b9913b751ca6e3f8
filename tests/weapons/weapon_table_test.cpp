// The compiled weapon table against the rows extracted from the weapon
// tables' text (data/weapon_rows.txt, written by tools/weapon_rows), and the
// accessors at and beyond the ends of the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "weapons/weapon_table.h"

namespace {

// Checks the weapon table against two sources: rows read from a text file and values written out
// in the tests. oracleRows splits each line of the file into cells, and the small helpers below
// turn a cell into a name, class, number or handler set for the first test. That test picks the
// columns by the section in cell 0 and walks each row's range of ids. The later tests cover rows
// and fields the file comparison leaves out, then the accessors at the table's ends and the reach
// rule. A file that can't be opened gives no rows, which the row count catches.
std::vector<std::vector<std::string>> oracleRows() {
  const char* root = getenv("TV_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/tests/weapons/data/weapon_rows.txt");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, '|')) cells.push_back(cell);
    // getline yields no empty cell after a final '|', so "a|b|" would give two cells; the third is
    // added here because the gun rows test their last cell for being empty.
    if (!line.empty() && line.back() == '|') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// The first quoted text of a cell, blanks kept.
std::string quoted(const std::string& cell) {
  // The cell must hold a pair of quotes. Only the first pair counts, so a class quoted later in
  // the same cell is left out.
  size_t a = cell.find('"'), b = cell.find('"', a + 1);
  return cell.substr(a + 1, b - a - 1);
}

// Looks for class "X" anywhere in the cell and gives X, or the section's usual class when the cell
// names none.
std::string classOf(const std::string& cell, const char* otherwise) {
  std::smatch m;
  if (std::regex_search(cell, m, std::regex("class \"([^\"]*)\""))) return m[1];
  return otherwise;
}

// Stops at the first character that is not part of a number, so words after the value do no harm;
// a cell without a leading number gives 0.
double number(const std::string& cell) { return std::strtod(cell.c_str(), nullptr); }

// Skips the leading letter, so "G3" gives 3. The cell must not be empty.
int setOf(const std::string& cell) { return std::atoi(cell.c_str() + 1); }

}  // namespace

TEST(WeaponTable, RowsEqualTheExtractedTables) {
  auto rows = oracleRows();
  // Counts rows, not weapons: one row may stand for a range of ids.
  ASSERT_EQ(rows.size(), 108u) << "the oracle file is missing or cut short";
  int checked = 0;
  for (const auto& c : rows) {
    const std::string& section = c[0];
    int first = std::atoi(c[1].c_str()), last = first;
    // A cell "12-15" gives first 12 and last 15; without a hyphen the row is for one id.
    if (c[1].find('-') != std::string::npos) last = std::atoi(c[1].c_str() + c[1].find('-') + 1);
    for (int id = first; id <= last; id++) {
      SCOPED_TRACE("weapon " + std::to_string(id));
      const WeaponRecord* w = wpWeapon(id);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->id, id);
      EXPECT_EQ(std::string(w->name), quoted(c[2]));
      EXPECT_EQ(w->hitRadius, 120.0);
      if (section == "gun") {
        EXPECT_EQ(std::string(w->className), classOf(c[2], "BULLET"));
        EXPECT_EQ(std::string(w->kindCode), quoted(c[3]));
        EXPECT_EQ(w->handlerSet, setOf(c[4]));
        EXPECT_EQ(w->fireInterval, number(c[5]));
        std::smatch m;
        // A gun whose normal interval differs from its present one says so in words after the
        // number; otherwise the two must be equal.
        if (std::regex_search(c[5], m, std::regex("default interval (\\d+)")))
          EXPECT_EQ(w->defaultInterval, number(m[1]));
        else
          EXPECT_EQ(w->defaultInterval, w->fireInterval);
        EXPECT_EQ(w->muzzleSpeed, number(c[6]));
        EXPECT_EQ(w->lifetime, number(c[7]));
        EXPECT_EQ(w->weaponWeight, number(c[8]));
        EXPECT_EQ(w->roundWeight, number(c[9]));
        EXPECT_EQ(w->recoilWeight, number(c[10]));
        EXPECT_EQ(w->dragCoefficient, number(c[11]));
        EXPECT_EQ(w->blastRadius, number(c[12]));
        // An empty flags cell stands for the usual gun flags.
        EXPECT_EQ(w->flags, c[13].empty() ? 0x13A10u : (uint32_t)std::strtoul(c[13].c_str(), nullptr, 16));
        EXPECT_EQ(w->ordnanceKind, kOrdGuns);
        EXPECT_EQ(w->armingTime, 0);
      } else if (section == "rocket") {
        EXPECT_STREQ(w->className, "ROCKET");
        EXPECT_STREQ(w->kindCode, "RCK");
        EXPECT_EQ(w->handlerSet, kSetG3);
        EXPECT_EQ(w->muzzleSpeed, number(c[3]));
        EXPECT_EQ(w->motorAcceleration, (int)number(c[4]));
        EXPECT_EQ(w->motorBurnTime, (int)number(c[5]));
        EXPECT_EQ(w->lifetime, number(c[6]));
        EXPECT_EQ(w->weaponWeight, number(c[7]));
        EXPECT_EQ(w->blastRadius, number(c[8]));
        EXPECT_EQ(w->flags, (uint32_t)std::strtoul(c[9].c_str(), nullptr, 16));
        EXPECT_EQ(w->ordnanceKind, kOrdRockets);
        // This value and the two after it are the same for each rocket and are not columns of the
        // file.
        EXPECT_EQ(w->armingTime, 1000);
        EXPECT_EQ(w->dragCoefficient, 0.1);
        EXPECT_EQ(w->maxRange, 360000.0);
      } else {
        // Whatever is neither gun nor rocket must be a bomb, so a misspelt section stops the test
        // here.
        ASSERT_EQ(section, "bomb");
        EXPECT_EQ(std::string(w->className), classOf(c[2], "BOMB"));
        EXPECT_EQ(std::string(w->kindCode), quoted(c[3]));
        EXPECT_EQ(w->weaponWeight, number(c[4]));
        EXPECT_EQ(w->blastRadius, number(c[5]));
        EXPECT_EQ(w->handlerSet, id == 77 ? kSetG5 : kSetG4);
        EXPECT_EQ(w->ordnanceKind, id == 113 ? kOrdTorpedoes : kOrdBombs);
        EXPECT_EQ(w->muzzleSpeed, 0.0);
        // These four last 10 s instead of 90 s.
        bool skip = id == 79 || id == 80 || id == 95 || id == 96;
        EXPECT_EQ(w->lifetime, skip ? 10000.0 : 90000.0);
      }
      checked++;
    }
  }
  // Counts ids, 121 in all, so a range cut short shows up even when the number of rows is right.
  EXPECT_EQ(checked, 57 + 1 + 6 + 8 + 49);  // guns, pistol, AA guns, rockets, bombs
}

// The rows the tables give in words.
TEST(WeaponTable, RowsGivenInWords) {
  struct Case {
    int id;
    const char* cls;
    const char* code;
    int set;
    uint32_t flags;
    double interval, speed, lifetime, drag, blast;
    int kind, launch, explosion, hit;
  };
  // Weapons 126 and 131 differ from the other "AC" rows only in drag and launch sound.
  const Case cases[] = {
      {114, "PARA", "PT", kSetG6, 0x464, 1000, 0, 300000, 91, 0, kOrdParatroopers, -1, -1, 20},
      {115, "BULLET", "AC", kSetG7, 0x13A10, 200, 360000, 1000, 91, 0, kOrdGuns, -1, -1, 20},
      {132, "BULLET", "AC", kSetG7, 0x13A10, 200, 360000, 1000, 91, 0, kOrdGuns, -1, -1, 20},
      {142, "BULLET", "AC", kSetG7, 0x13A10, 200, 360000, 1000, 91, 0, kOrdGuns, -1, -1, 20},
      {126, "BULLET", "AC", kSetG7, 0x13A10, 200, 360000, 1000, 1, 0, kOrdGuns, 4, -1, 20},
      {131, "BULLET", "AC", kSetG7, 0x13A10, 200, 360000, 1000, 1, 0, kOrdGuns, 4, -1, 20},
      {137, "TORP", "TRP", kSetG8, 0x23024, 200, 9120, 300000, 91, 12000, kOrdTorpedoes, 13, -1, 20},
      {140, "TORP", "TRP", kSetG8, 0x23024, 200, 9120, 300000, 91, 12000, kOrdTorpedoes, 13, -1, 20},
      {148, "BULLET", "FLK", kSetG12, 0x1024, 3000, 360000, 20000, 1, 24000, kOrdGuns, 24, -1, 29},
      {150, "BULLET", "FLK", kSetG12, 0x1024, 3000, 360000, 20000, 1, 24000, kOrdGuns, 24, -1, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("weapon " + std::to_string(c.id));
    const WeaponRecord* w = wpWeapon(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->className, c.cls);
    EXPECT_STREQ(w->kindCode, c.code);
    EXPECT_EQ(w->handlerSet, c.set);
    EXPECT_EQ(w->flags, c.flags);
    EXPECT_EQ(w->fireInterval, c.interval);
    EXPECT_EQ(w->muzzleSpeed, c.speed);
    EXPECT_EQ(w->lifetime, c.lifetime);
    EXPECT_EQ(w->dragCoefficient, c.drag);
    EXPECT_EQ(w->blastRadius, c.blast);
    EXPECT_EQ(w->ordnanceKind, c.kind);
    EXPECT_EQ(w->launchSound, c.launch);
    EXPECT_EQ(w->explosionSound, c.explosion);
    EXPECT_EQ(w->hitSound, c.hit);
  }
  // Single values for fields that Case lacks or that the section checks above do not compare, such
  // as the drag and flags of bombs.
  EXPECT_EQ(wpWeapon(137)->armingTime, 3000);
  EXPECT_EQ(wpWeapon(113)->armingTime, 200);
  EXPECT_EQ(wpWeapon(113)->hitSound, 20);
  EXPECT_EQ(wpWeapon(113)->explosionSound, -1);
  EXPECT_EQ(wpWeapon(32)->accelerationLimit, 15456);
  EXPECT_EQ(wpWeapon(33)->accelerationLimit, 15456);
  EXPECT_EQ(wpWeapon(31)->accelerationLimit, 0);
  EXPECT_EQ(wpWeapon(77)->dragCoefficient, 0.001);
  EXPECT_EQ(wpWeapon(93)->flags, 0x203024u);
  EXPECT_EQ(wpWeapon(79)->flags, 0xC03024u);
  EXPECT_EQ(wpWeapon(149)->explosionSound, 24);
  EXPECT_EQ(wpWeapon(147)->launchSound, -1);
  EXPECT_EQ(wpWeapon(48)->launchSound, 6);
  EXPECT_EQ(wpWeapon(0)->hitSound, 7);
  EXPECT_EQ(wpWeapon(25)->hitSound, 28);
  EXPECT_EQ(wpWeapon(36)->hitSound, 29);
  EXPECT_EQ(wpWeapon(143)->maxRange, 660000.0);
  for (int id = 0; id < kWeaponCount; id++) EXPECT_EQ(wpWeapon(id)->tracerColourWord, kTracerColourWord);
}

TEST(WeaponTable, AccessorsAnswerNoneOutsideTheTable) {
  // 151 is the first id past the end. 1 << 20 would become 0, a valid id, if it were cut to 16
  // bits before the range check.
  for (int id : {-1, 151, 1 << 20, -32768}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(wpWeapon(id), nullptr);
    EXPECT_EQ(wpWeaponName(id), nullptr);
    EXPECT_EQ(wpOrdnanceKind(id), -1);
    EXPECT_EQ(wpWeaponInterval(id), 0);
    EXPECT_EQ(wpWeaponReach(id), 0);
  }
  EXPECT_STREQ(wpWeaponName(150), "FLK");
  EXPECT_EQ(wpOrdnanceKind(0), kOrdGuns);
  EXPECT_EQ(wpOrdnanceKind(150), kOrdGuns);
  // Weapon 34 has two different intervals, so accessors that mixed them up would fail here.
  EXPECT_EQ(wpWeaponDefaultInterval(34), 245);
  EXPECT_EQ(wpWeaponInterval(34), 230);
}

TEST(WeaponTable, ReachIsRangeWithoutMuzzleSpeedElseLifetimeTimesSpeed) {
  // 1770 ms at 346800 units a second is 613836 units.
  EXPECT_EQ(wpWeaponReach(36), (int)(1770LL * 346800 / 1000));
  EXPECT_EQ(wpWeaponReach(17), 360000);    // no muzzle speed: the maximum range
  // As lifetime times speed this is 5760000000 before the division by 1000, more than 32 bits
  // hold, so the product needs a wider type.
  EXPECT_EQ(wpWeaponReach(149), 5760000);
  // The last argument is a second limit, and a distance equal to it still counts. Weapon 36
  // reaches 613836, so in the next line it is this limit that refuses 360001.
  EXPECT_EQ(wpInReach(36, 360000, 360000), 1);
  EXPECT_EQ(wpInReach(36, 360001, 360000), 0);
  // Here the limit is huge, and the weapon's own reach of 360000 refuses the shot.
  EXPECT_EQ(wpInReach(17, 360001, 1 << 30), 0);
}
