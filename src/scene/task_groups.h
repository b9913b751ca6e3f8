// Boat task groups, convoys and path units. A task group is a boat model
// (hull, guns, wakes, shadows) moving as one body; a convoy is a column of
// them whose leader point sails straight legs, each boat steering toward
// its station behind the boat ahead. Offline, a path unit per convoy walks
// it along the path model BTPAS00 on the timer queue.
//
// A task group is defined by a node "ZG" + a key of the field model and the
// key's row in the field archive's table TGROUPS (one row a line: key,
// station letter, boat type letter, two path characters, two field digits;
// "#" starts a comment). See docs/architecture.md, "Task groups".
#pragma once
#include "scene/model.h"

#include <cstdint>

struct PackFile;

enum {
  WD_MAX_TASK_GROUPS = 28,
  WD_MAX_CONVOYS = 100,
  WD_MAX_CONVOY_MEMBERS = 100,
  WD_MAX_PATHS = 100,
  WD_PATH_SEGMENTS = 10,
  WD_TURN_PER_SECOND = 364,  // binary-angle units (2 degrees)
  WD_PATH_SPEED = 47,        // feet per second
  WD_UNITS_PER_FOOT = 120,
  WD_MAX_TABLE_ROWS = 64,
  WD_MAX_BOAT_NODES = 16,
};

// A row of the task-group table.
struct TaskGroupRow {
  char key[8];
  char station;  // the letter of the GRPOS node
  char boat;     // the boat model is "FTB" + this letter
  char path[2];  // the path characters
  char field[2];  // the field digits
};
// Reads the table (text of size bytes): the rows read (at most max); a bad
// row is dropped with a console line.
int32_t wdParseTaskGroupTable(const char* text, uint32_t size, TaskGroupRow* rows, int32_t max);

struct TaskGroup {
  int32_t instance;  // scene handle of the boat model
  int32_t firstNode;  // scene handle of its first top-level node
  WorldVector start;
  AngleTriple angles;
  int16_t spare;
  int32_t path;
  WorldVector position;
  WorldVector velocity;  // units per second
  WorldVector motion;
  WorldVector stationOffset;
  int32_t memberCount;
  WorldVector steerPoint;
  int32_t speed;
  int32_t distance;
  int32_t sunk;
  WorldVector baseOffsets[WD_MAX_BOAT_NODES];
  WorldVector turnedOffsets[WD_MAX_BOAT_NODES];
};
extern TaskGroup gTaskGroups[WD_MAX_TASK_GROUPS];
extern int32_t gTaskGroupCount;

struct ConvoyMember {
  int32_t node;   // scene handle of the boat's ground-object node
  int32_t group;  // task group index
  int32_t follow;  // -1: the leader position; -2: none (sunk); else the member ahead
  WorldVector stationOffset;
  WorldVector station;
};

struct Convoy {
  int32_t memberCount;
  ConvoyMember members[WD_MAX_TASK_GROUPS];
  WorldVector destination;
  WorldVector leader;  // y always 0
  WorldVector velocity;  // units per second, y 0
  WorldVector course;    // destination - start, y 0
  int32_t arrival;
  int32_t remaining;
  int32_t legTime;
  int32_t speed;
  int32_t path;
  char name[8];
};
extern Convoy gConvoys[WD_MAX_CONVOYS];
extern int32_t gConvoyCount;

// Task groups.
int32_t wdBuildTaskGroups(PackFile* archive, PackFile* textures, SceneModel* field);
void wdFreeTaskGroups();
int32_t wdTaskGroupIndexOf(const SceneNode* node);
int wdTaskGroupPositionOf(WorldVector* out, const SceneNode* node);  // 0, or -1
int wdTaskGroupDestinationOf(const SceneNode* node, WorldVector* out);
void wdPlaceTaskGroup(int32_t group);
void wdOrientTaskGroup(int32_t group, const AngleTriple* angles);
// Steers toward station s with the convoy's speed and velocity over ms.
void wdSteerTaskGroup(int32_t group, const WorldVector* s, int32_t convoySpeed, const WorldVector* convoyVelocity,
                      int32_t ms);
// Moves every group by ms (the frame's milliseconds in the program).
void wdMoveTaskGroupsBy(int32_t ms);

// Convoys.
int32_t wdBuildConvoys();
void wdFreeConvoys();
// A leg from start (now) to destination by the arrival time (clock ms). A
// leg whose time is 0 or less arrives at once: the leader stands at the
// destination, still.
void wdSetConvoyCourse(int32_t convoy, const WorldVector* destination, const WorldVector* start, int32_t arrival);
void wdSetConvoyPosition(int32_t convoy, const WorldVector* position);
void wdStepConvoy(int32_t convoy, int32_t ms);
int wdSinkBoat(int32_t convoy, int32_t member);
void wdRaiseBoat(int32_t convoy, int32_t member);
int wdIsBoatSunk(int32_t convoy, int32_t member);
int32_t wdFindBoat(int32_t group, int32_t* member);
// Sinks the boat whose task group holds the node: 1 sunk now, 0 sunk
// already or no boat.
int wdSinkBoatOfNode(const SceneNode* node);

// Paths and path units (offline).
int wdLoadPaths(PackFile* archive, PackFile* textures);
void wdFreePaths();
int32_t wdParsePathName(const char* name, int32_t* segment, int32_t* next);
int32_t wdPathUnitCount();
// The path point a unit sails toward (-1 without a unit).
int32_t wdPathUnitPoint(int32_t unit);
