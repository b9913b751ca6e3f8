/*
 * Checks that the current-plane pointer starts at a zeroed own plane, and that copying the first
 * kPlaneHeadBytes of a record takes the scene fields and leaves the rest.
 */
#include "flight/plane_record.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PlaneRecord, CurrentPlaneIsTheOwnPlaneAndStartsZero) {
  EXPECT_EQ(gCurrentPlane, &gOwnPlane);
  static const PlaneRecord zero{};
  EXPECT_EQ(memcmp(&gOwnPlane, &zero, sizeof zero), 0);
}

TEST(PlaneRecord, HeadCopyCarriesTheSceneFieldsOnly) {
  PlaneRecord* own = new PlaneRecord();
  own->planeType = 12;
  own->visualState = 0x10;
  own->destroyedParts = 0x80000001u;
  own->gearDown.value = 1;
  own->MaxRudderTrim = 0.2;
  own->MaxAilaronTrim = 0.3;
  own->position[2] = 5000.0;
  PlaneRecord* remote = new PlaneRecord();
  // The cut falls after MaxRudderTrim and before MaxAilaronTrim; a field moved across it changes
  // what this copy carries.
  memcpy(remote, own, kPlaneHeadBytes);
  EXPECT_EQ(remote->planeType, 12);
  EXPECT_EQ(remote->visualState, 0x10u);
  EXPECT_EQ(remote->destroyedParts, 0x80000001u);
  EXPECT_EQ(remote->gearDown.value, 1);
  EXPECT_EQ(remote->MaxRudderTrim, 0.2);
  EXPECT_EQ(remote->MaxAilaronTrim, 0.0);
  EXPECT_EQ(remote->position[2], 0.0);
  delete own;
  delete remote;
}
