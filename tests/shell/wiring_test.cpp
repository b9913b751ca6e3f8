// The program's wiring: ssWireProgram, the function main() calls, fills
// every import table of the libraries; an entry it leaves null must stand
// on the "not built yet" list of docs/architecture.md with the open issue
// that builds it, and the list names nothing the wiring fills.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_imports.h"
#include "devices/devices_imports.h"
#include "flight/flight_imports.h"
#include "net/net_imports.h"
#include "render/render_imports.h"
#include "scene/scene_imports.h"
#include "core/program_vars.h"
#include "render/display_2d.h"
#include "shell/links.h"
#include "support/wiring.h"
#include "ui/ui_imports.h"
#include "weapons/weapons_imports.h"

namespace {

// The issues open today; an entry of the list names one of them.
const std::set<int> kOpenIssues = {36, 37, 38, 39, 40, 41, 42, 43, 44, 45};

struct Entry {
  const char* name;
  size_t offset;
};
struct Table {
  const char* name;
  const void* table;
  size_t size;
  std::vector<Entry> entries;
};

#define ENTRY(T, m) Entry{#T "." #m, offsetof(T, m)}
// Every member of a table is one pointer: the entries listed here cover the
// whole table (checked below), so a new entry cannot go unseen.
#define TABLE(T, global, ...) Table{#T, &global, sizeof(T), {__VA_ARGS__}}

std::vector<Table> tables() {
  return {
      TABLE(RenderImports, gRenderImports, ENTRY(RenderImports, viewport), ENTRY(RenderImports, planeAngles),
            ENTRY(RenderImports, planeVelocity), ENTRY(RenderImports, slowAndOnGround), ENTRY(RenderImports, mapShown),
            ENTRY(RenderImports, fixedCamera), ENTRY(RenderImports, chaseCamera), ENTRY(RenderImports, eyePoint),
            ENTRY(RenderImports, showExterior), ENTRY(RenderImports, showInterior), ENTRY(RenderImports, newTracker),
            ENTRY(RenderImports, freeTracker), ENTRY(RenderImports, placeObject), ENTRY(RenderImports, objectPosition),
            ENTRY(RenderImports, bombImpact), ENTRY(RenderImports, widenDeadband), ENTRY(RenderImports, consoleEnlarged), ENTRY(RenderImports, gaugeValues)),
      TABLE(NetImports, gNetImports, ENTRY(NetImports, notifySelector), ENTRY(NetImports, openSelector),
            ENTRY(NetImports, applyPlaneSettings)),
      TABLE(DevicesImports, gDevicesImports, ENTRY(DevicesImports, readFlight), ENTRY(DevicesImports, planeName),
            ENTRY(DevicesImports, engineCount), ENTRY(DevicesImports, failureCategory),
            ENTRY(DevicesImports, addTalkRequest), ENTRY(DevicesImports, talkAutoOpen),
            ENTRY(DevicesImports, openTalkWindow), ENTRY(DevicesImports, setTalkWaiting),
            ENTRY(DevicesImports, addTalkPartner), ENTRY(DevicesImports, removeTalkRequest),
            ENTRY(DevicesImports, removeTalkPartner)),
      TABLE(SceneImports, gSceneImports, ENTRY(SceneImports, drawParticleSprites),
            ENTRY(SceneImports, drawTrackerSprites), ENTRY(SceneImports, ordnanceKind),
            ENTRY(SceneImports, countTargetHit), ENTRY(SceneImports, countKill), ENTRY(SceneImports, destroyedEffects),
            ENTRY(SceneImports, repairedEffects), ENTRY(SceneImports, freeGunStations),
            ENTRY(SceneImports, playerNode), ENTRY(SceneImports, hideInterior),
            ENTRY(SceneImports, planeCountry)),
      TABLE(WeaponsImports, gWeaponsImports, ENTRY(WeaponsImports, ownObject), ENTRY(WeaponsImports, ownVelocity),
            ENTRY(WeaponsImports, bayDoorsOpen), ENTRY(WeaponsImports, altStationMode),
            ENTRY(WeaponsImports, addRecoil), ENTRY(WeaponsImports, shake), ENTRY(WeaponsImports, loadout),
            ENTRY(WeaponsImports, atGunPosition), ENTRY(WeaponsImports, showStores),
            ENTRY(WeaponsImports, airDensity), ENTRY(WeaponsImports, hitAircraft),
            ENTRY(WeaponsImports, gunPositionObject), ENTRY(WeaponsImports, gunMount),
            ENTRY(WeaponsImports, ridingAsGunner), ENTRY(WeaponsImports, gunnerCanFire),
            ENTRY(WeaponsImports, offlineHit), ENTRY(WeaponsImports, droneManagerActive),
            ENTRY(WeaponsImports, countHitTaken), ENTRY(WeaponsImports, countHit),
            ENTRY(WeaponsImports, countPlayerHit), ENTRY(WeaponsImports, countShot),
            ENTRY(WeaponsImports, hthFindPlayer), ENTRY(WeaponsImports, hthApplyHitList),
            ENTRY(WeaponsImports, hthApplyWeaponHit), ENTRY(WeaponsImports, hthSendPlaneDamage),
            ENTRY(WeaponsImports, hthClientConnection)),
      TABLE(FlightImports, gFlightImports, ENTRY(FlightImports, focusIsEdit), ENTRY(FlightImports, openKeyReference),
            ENTRY(FlightImports, closePanelsForFlight), ENTRY(FlightImports, openMenuPanel),
            ENTRY(FlightImports, showResults), ENTRY(FlightImports, toggleConsoleSize),
            ENTRY(FlightImports, toggleConsoleExtra), ENTRY(FlightImports, selectRadio),
            ENTRY(FlightImports, openRadioTuner), ENTRY(FlightImports, submitLine), ENTRY(FlightImports, toggleFps),
            ENTRY(FlightImports, recordTouchdown), ENTRY(FlightImports, countGroundContact),
            ENTRY(FlightImports, countLanding)),
      TABLE(AiImports, gAiImports, ENTRY(AiImports, openResultsPanel)),
      TABLE(UiImports, gUiImports, ENTRY(UiImports, requestQuit)),
  };
}

bool isNull(const Table& t, const Entry& e) {
  void* p = nullptr;
  memcpy(&p, (const char*)t.table + e.offset, sizeof p);
  return p == nullptr;
}

// The "not built yet" list: each "- `Table.entry` ... issue N ..." line of
// its section, the entry's name with the issue.
std::map<std::string, int> notBuiltYet() {
  std::ifstream doc(TV_ARCHITECTURE_DOC);
  std::map<std::string, int> list;
  std::string line;
  bool inList = false;
  while (std::getline(doc, line)) {
    if (line.rfind("#", 0) == 0) inList = line.find("Not built yet") != std::string::npos;
    if (!inList || line.rfind("- `", 0) != 0) continue;
    size_t end = line.find('`', 3);
    size_t issue = line.find("issue ");
    list[line.substr(3, end - 3)] = issue == std::string::npos ? 0 : atoi(line.c_str() + issue + 6);
  }
  return list;
}

// What is wrong with the wiring in force: each null entry not on the list,
// each listed entry the wiring fills or no table has, each listed issue not
// open. Empty when all is well.
std::vector<std::string> wiringFaults() {
  std::map<std::string, int> list = notBuiltYet();
  std::vector<std::string> faults;
  std::set<std::string> names;
  for (const Table& t : tables()) {
    for (const Entry& e : t.entries) {
      names.insert(e.name);
      bool listed = list.count(e.name) != 0;
      if (isNull(t, e) && !listed) faults.push_back(std::string(e.name) + " is null and not on the list");
      if (!isNull(t, e) && listed) faults.push_back(std::string(e.name) + " is filled but listed as not built yet");
    }
  }
  for (const auto& [name, issue] : list) {
    if (!names.count(name)) faults.push_back(name + " is listed but is no entry of an import table");
    if (!kOpenIssues.count(issue)) faults.push_back(name + " names issue " + std::to_string(issue) + ", not an open one");
  }
  return faults;
}

TEST(Wiring, EveryEntryOfEveryTableIsChecked) {
  for (const Table& t : tables()) {
    std::set<size_t> offsets;
    for (const Entry& e : t.entries) offsets.insert(e.offset);
    EXPECT_EQ(offsets.size() * sizeof(void*), t.size) << t.name << " has entries this test does not list";
  }
}

TEST(Wiring, TheNotBuiltYetListIsRead) {
  std::map<std::string, int> list = notBuiltYet();
  ASSERT_FALSE(list.empty()) << "no list in " TV_ARCHITECTURE_DOC;
  EXPECT_EQ(list.count("WeaponsImports.offlineHit"), 1u);
}

TEST(Wiring, EachProgramFillsEveryLinkButTheOnesNotBuiltYet) {
  ProgramWiring restore;
  for (SsProgram program : {SS_PROGRAM_3D, SS_PROGRAM_2D}) {
    SCOPED_TRACE(program == SS_PROGRAM_3D ? "talvenor" : "talvenor2d");
    ssWireProgram(program);
    EXPECT_EQ(wiringFaults(), std::vector<std::string>{});
  }
}

// The 2D client's display table is the one difference between the two
// programs: whole in talvenor2d, absent in talvenor.
TEST(Wiring, OnlyThe2DClientHasTheSoftwareDisplayAndItIsWhole) {
  ProgramWiring restore;
  ssWireProgram(SS_PROGRAM_3D);
  EXPECT_EQ(rnDisplay2D(), nullptr);
  EXPECT_EQ(gClient2D, 0);
  ssWireProgram(SS_PROGRAM_2D);
  const RnDisplay2D* d = rnDisplay2D();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(gClient2D, 1);
  void* entries[sizeof(RnDisplay2D) / sizeof(void*)];
  static_assert(sizeof entries == sizeof(RnDisplay2D), "every member is one pointer");
  memcpy(entries, d, sizeof entries);
  for (size_t i = 0; i < std::size(entries); i++) EXPECT_NE(entries[i], nullptr) << "entry " << i << " of RnDisplay2D";
}

TEST(Wiring, ANullLinkOrAFilledOneOnTheListIsAFault) {
  ProgramWiring restore;
  ssWireProgram(SS_PROGRAM_3D);
  WeaponsImports weapons = gWeaponsImports;
  weapons.ownObject = nullptr;  // a link the program needs, planted null
  wpSetImports(&weapons);
  EXPECT_EQ(wiringFaults(), std::vector<std::string>{"WeaponsImports.ownObject is null and not on the list"});
  ssWireProgram(SS_PROGRAM_3D);
  FlightImports flight = gFlightImports;
  flight.countLanding = [](int, int) {};  // filled, while the list says it is not built
  fmSetImports(&flight);
  EXPECT_EQ(wiringFaults(), std::vector<std::string>{"FlightImports.countLanding is filled but listed as not built yet"});
}

}  // namespace
