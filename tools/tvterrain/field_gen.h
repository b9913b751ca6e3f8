// The world's contents written with a terrain: the field model (fields,
// countries, field-type markers, convoy and task-group markers), the
// task-group table, the field types FT00..FT39, the boats FTBA.. and the
// path model BTPAS00, each as model text for the model compiler.
#pragma once
#include "terrain_gen.h"

#include <cstdint>
#include <string>
#include <vector>

enum {
  TG_FIELD_TYPES = 40,     // FT00..FT39
  TG_DESIGNED_TYPES = 5,   // FT00..FT04 are laid out by hand, the rest are sheds
  TG_TOWN_TYPE = 39,       // a country's town block
  TG_BOAT_TYPES = 3,       // FTBA (a carrier), FTBB, FTBC
};

// Parts of the objects' polygons.
enum {
  kPartRunway = 2,
  kPartDamaged = 96,
  kPartIntact = 136,
  kPartEye = 151,
  kPartOwnerColour = 158,
};

// heights: each field's ground height in world units.
std::string tgFieldModelText(const TgDescription& d, const std::vector<int32_t>& heights);
std::string tgTaskGroupTable(const TgDescription& d);
std::string tgFieldTypeText(int32_t type);
std::string tgBoatModelText(int32_t type);
std::string tgPathModelText(const TgDescription& d);
