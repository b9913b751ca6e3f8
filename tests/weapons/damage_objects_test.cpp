// Damage objects over the generated terrain: a piece that bounces comes to
// rest or leaves again by its speed, one without bounce vanishes at the
// ground, and every piece vanishes at its time.
#include "field_fixture.h"
#include "scene/height.h"
#include "weapons/effect_spawn.h"

namespace {

class DamageObjects : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    fxInitDamageObjects();
    debris = obLoadObject("DEB1");
    ASSERT_NE(debris, nullptr);
  }
  void TearDown() override {
    fxFreeDamageObjects();
    if (debris) obFreeObject(debris);
    FieldTest::TearDown();
  }
  // A piece falling straight down at speed from just above the ground of field 1.
  DamageObject* drop(int32_t speed, uint32_t flags) {
    SceneNode* f = node("F01WM00");
    WorldVector p = {f->position.x + 30000, 0, f->position.z + 30000};
    ground = obGroundHeight(&p);
    p.y = ground + 10;
    WorldVector v = {0, -speed, 0};
    EXPECT_EQ(fxSpawnDamageObject(debris, &p, nullptr, &v, 101, 10000, flags), 0);
    return pieceAt(p);
  }
  static DamageObject* pieceAt(const WorldVector& p) {
    for (DamageObject& d : gDamageObjects)
      if (d.node && d.position.x == p.x && d.position.z == p.z) return &d;
    return nullptr;
  }
  SceneModel* debris = nullptr;
  int32_t ground = 0;
};

TEST_F(DamageObjects, ABouncingPieceRestsOrLeavesByItsSpeed) {
  DamageObject* slow = drop(1000, FX_D_BOUNCE);
  ASSERT_NE(slow, nullptr);
  frames(120, fxUpdateDamageObjects);
  EXPECT_EQ(slow->velocity.y, 0) << "100 is below 120: at rest";
  EXPECT_EQ(slow->position.y, ground);
  frames(400, fxUpdateDamageObjects);
  EXPECT_EQ(slow->position.y, ground);
  DamageObject* fast = drop(2000, FX_D_BOUNCE);
  ASSERT_NE(fast, nullptr);
  int32_t rose = 0;
  for (int32_t k = 0; k < 5 && rose == 0; k++) {
    frames(40, fxUpdateDamageObjects);
    if (fast->velocity.y > 0) rose = fast->velocity.y;
  }
  EXPECT_EQ(rose, 200);
}

TEST_F(DamageObjects, APieceWithoutBounceVanishesAtTheGroundAndEveryPieceAtItsTime) {
  drop(2000, 0);
  EXPECT_EQ(fxDamageObjectsActive(), 1);
  frames(200, fxUpdateDamageObjects);
  EXPECT_EQ(fxDamageObjectsActive(), 0);
  drop(0, FX_D_BOUNCE);
  frames(9000, fxUpdateDamageObjects);
  EXPECT_EQ(fxDamageObjectsActive(), 1);
  frames(1100, fxUpdateDamageObjects);
  EXPECT_EQ(fxDamageObjectsActive(), 0);
}

}  // namespace
