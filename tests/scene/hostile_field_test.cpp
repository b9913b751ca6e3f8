// A field archive written to break the loader: a field-type marker of type
// 45, a country 7 headquarters, a task group without its row, more task
// groups than the table holds, a wake of a bad number.
#include "core/matab.h"
#include "core/pack.h"
#include "model_source.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

void put(const std::string& text, const char* name) {
  McModel model;
  std::vector<uint8_t> member;
  std::string error;
  ASSERT_TRUE(mcParse(text, &model, &error) && mcCompile(model, &member, &error)) << name << ": " << error;
  ASSERT_EQ(pkWriteMainMember(member.data(), name, (int32_t)member.size(), 0), 1);
}

const char* kMarker = " kind 0 flags 4\n  vertices 0 0 0 0 0 1000\nend\n";

TEST(HostileField, BadMarkersCountriesAndTooManyGroupsAreRefused) {
  ScratchDir scratch;
  std::string field = "node F01E000" + std::string(kMarker) + "node LT45F01" + kMarker + "node LT00F01" + kMarker +
                      "node LTxxF01" + kMarker +
                      "node C07HQ00 kind 1\n  poly 0 0 0 0 0 10 10 0 0 part 158\nend\n"
                      "node ZG9999" + kMarker;
  std::string table;
  for (int i = 0; i < 30; i++) {
    char key[8];
    snprintf(key, sizeof key, "%04d", i);
    field += std::string("node ZG") + key + kMarker;
    table += std::string(key) + " A A 00 01\n";
  }
  ASSERT_EQ(pkOpenMain("tiny.trn", 1), 1);
  put(field, "TINY");
  put("node F00HG10 kind 1\n  poly 0 0 0 0 0 10 10 0 0\nend\n", "FT00");
  put("node F00BB01 kind 1\n  poly 0 0 0 0 0 10 10 0 0\nend\nnode ~W0009 kind 1\n  poly 0 0 0 0 0 10 10 0 0\nend\n",
      "FTBA");
  ASSERT_EQ(pkWriteMainMember(table.data(), "TGROUPS", (int32_t)table.size(), 0), 1);
  pkCloseMain();
  ASSERT_EQ(pkClose(pkOpen("tiny.TEX", 1)), 1);
  ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
  ASSERT_EQ(maInit(2000), 1);
  ASSERT_EQ(coInit(), 1);
  ASSERT_EQ(obInit(), 1);

  ASSERT_EQ(wdLoadField("tiny.trn", "tiny"), 0);
  EXPECT_EQ(gTaskGroupCount, (int32_t)WD_MAX_TASK_GROUPS);  // the rest refused
  EXPECT_NE(obFindNode("F01HG10"), nullptr);                // type 0 placed, type 45 refused
  SceneNode* hq = obFindNode("C07HQ00");
  ASSERT_NE(hq, nullptr);
  int32_t i = wdGroundObjectIndex(hq);
  ASSERT_GE(i, 0);
  EXPECT_EQ(gGroundObjects[i].country, 0);  // country 7 does not exist
  // A wake numbered 9 stays visible and is reported, not hidden.
  EXPECT_EQ(obFindNode("~W0009")->flags & OB_NODE_HIDDEN, 0u);
  // Every convoy and member index from outside is checked.
  for (int32_t convoy : {-1, 0, 200})
    for (int32_t member : {-1, 0, 99}) {
      wdSinkBoat(convoy, member);
      wdRaiseBoat(convoy, member);
      EXPECT_EQ(wdIsBoatSunk(convoy, member), 0);
    }
  wdUnloadField();
  wdUnloadField();  // twice: nothing left to free
  obShutdown();
  obCloseArchives();
}

}  // namespace
