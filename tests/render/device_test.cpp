// Starting and releasing the 3D device, the render-state cache and its
// defaults, scenes, and textures by slot, on the recording back end.
#include "device_fixture.h"
#include "render/primitive.h"
#include "render/render_state.h"

#include <bit>

namespace {

// The tests call the device layer and read back what reached the recording back end, entry by
// entry. The fixture hands over a started device and an empty record, so tests of starting first
// release that device and clear the record, because the release leaves a stop entry of its own.
// Render states pass through a cache that drops repeated values, so a missing entry is as much a
// result as a present one. Faults set on the display make device starts fail on demand.
struct StartCase {
  int32_t failures;                      // device starts that fail in a row
  int expected;                          // rnInitDevice's result
  std::vector<int32_t> attemptedKinds;   // PF_DEVICE_... in order
};

// A start tries hardware once and then software twice before it gives up. With two failures the
// third attempt succeeds and the result is still 0; with three, or with -1 for endless failures,
// the caller gets PF_DISPLAY_FAILED.
TEST_F(DeviceTest, StartFallsBackToSoftwareAndReportsWhenNoDeviceStarts) {
  const StartCase cases[] = {
      {0, 0, {PF_DEVICE_HARDWARE}},
      {1, 0, {PF_DEVICE_HARDWARE, PF_DEVICE_SOFTWARE}},
      {2, 0, {PF_DEVICE_HARDWARE, PF_DEVICE_SOFTWARE, PF_DEVICE_SOFTWARE}},
      {3, PF_DISPLAY_FAILED, {PF_DEVICE_HARDWARE, PF_DEVICE_SOFTWARE, PF_DEVICE_SOFTWARE}},
      {-1, PF_DISPLAY_FAILED, {PF_DEVICE_HARDWARE, PF_DEVICE_SOFTWARE, PF_DEVICE_SOFTWARE}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.failures);
    rnReleaseDevice();
    pfRecordClear();
    pfSetDisplayFault(PF_FAULT_DEVICE, c.failures);
    EXPECT_EQ(rnInitDevice(640, 480, 0, 0), c.expected);
    // The fault is lifted straight after the start, so the endless one can't leak into later
    // starts.
    pfSetDisplayFault(PF_FAULT_DEVICE, 0);
    std::vector<int32_t> kinds;
    // Failed attempts are recorded too, and each must ask for the same size.
    for (const PfRecordEntry* e : entries(PF_REC_START)) {
      kinds.push_back(e->args[0]);
      EXPECT_EQ(e->args[1], 640);
      EXPECT_EQ(e->args[2], 480);
    }
    EXPECT_EQ(kinds, c.attemptedKinds);
    // A failed start must leave nothing half made: no device, no viewport zero and no state sent.
    // A successful one makes exactly one viewport.
    bool started = c.expected == 0;
    EXPECT_EQ(rnGetDevice() != nullptr, started);
    EXPECT_EQ(rnGetViewportSlot(0) != nullptr, started);
    EXPECT_EQ(entries(PF_REC_VIEWPORT).size(), started ? 1u : 0u);
    EXPECT_EQ(entries(PF_REC_STATE).empty(), !started);
  }
}

TEST_F(DeviceTest, WithoutADeviceEveryEntryDoesNothing) {
  rnReleaseDevice();
  pfRecordClear();
  pfSetDisplayFault(PF_FAULT_DEVICE, -1);
  ASSERT_NE(rnInitDevice(640, 480, 0, 0), 0);
  // The failed start has recorded its attempts, so the record is emptied before the calls that
  // must leave no trace.
  pfRecordClear();
  RenderVertex fan[3] = {};
  // The corners (0,0), (10,0) and (0,10) form a real triangle, so the missing draw can't be put
  // down to an empty shape.
  fan[1].x = 10, fan[2].y = 10;
  rnBeginScene();
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnDrawPolygon2D(RN_PRIM_FAN, fan, 3, 0);
  rnDrawPoint2D(fan, 0);
  rnDrawLine2D(fan, 0);
  const uint16_t texel = 0;
  EXPECT_EQ(rnUploadTexture(1, 1, 1, PF_TEXELS_565, &texel, 2), -1);
  rnReleaseTextureSlot(1);
  rnEndScene();
  EXPECT_EQ(rnInitRenderStates(), -1);
  EXPECT_EQ(rnCreateViewport(0, 0, 0, 640, 480), RN_ERR_BAD_VIEWPORT);
  EXPECT_EQ(pfRecordCount(), 0);
}

TEST_F(DeviceTest, StartNeedsTheFlipChain) {
  rnReleaseDevice();
  pfRecordClear();
  // Without the back surface the start ends before it tries any device, which is why the record
  // stays empty.
  gDisplay.surfaces[GR_SLOT_BACK].surface = 0;
  EXPECT_EQ(rnInitDevice(640, 480, 0, 0), RN_ERR_NO_SURFACE);
  EXPECT_EQ(rnGetDevice(), nullptr);
  EXPECT_EQ(pfRecordCount(), 0);
}

TEST_F(DeviceTest, ViewportZeroSpansTheScreen) {
  const RnViewport* v = rnGetViewportSlot(0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->width, 640);
  EXPECT_EQ(v->height, 480);
  EXPECT_FLOAT_EQ(v->clipX, -1.0f);
  EXPECT_FLOAT_EQ(v->clipWidth, 2.0f);
  // The clip volume is 2 wide and keeps the screen's proportions: the height is 2 x 480 / 640 =
  // 1.5, and the top edge lies at half of that.
  EXPECT_FLOAT_EQ(v->clipY, 0.75f);
  EXPECT_FLOAT_EQ(v->clipHeight, 1.5f);
  EXPECT_EQ(rnGetViewportSlot(1), nullptr);
  // Slots 0 to 2 are accepted; the numbers on either side are refused and record nothing, so the
  // one entry found below belongs to slot 2.
  EXPECT_EQ(rnCreateViewport(3, 0, 0, 640, 480), RN_ERR_BAD_VIEWPORT);
  EXPECT_EQ(rnCreateViewport(-1, 0, 0, 640, 480), RN_ERR_BAD_VIEWPORT);
  EXPECT_EQ(rnCreateViewport(2, 5, 7, 320, 240), 0);  // the position is not used
  auto vp = entries(PF_REC_VIEWPORT);
  ASSERT_EQ(vp.size(), 1u);
  EXPECT_EQ((std::vector<int32_t>(vp[0]->args, vp[0]->args + 4)), (std::vector<int32_t>{0, 0, 320, 240}));
}

struct StateValue {
  uint32_t state, value;
};

// Every default a new device gets, and nothing else (the plane mask's
// default is the cache's "unknown" and is never sent).
TEST_F(DeviceTest, ANewDeviceSendsEachDefaultOnce) {
  // States 36 to 38 hold floats, passed as their bit patterns because a state value is a 32-bit
  // word.
  const StateValue kDefaults[] = {
      {2, 0},   {3, 1},   {4, 1},   {5, 0},   {6, 0},          {7, 0},          {8, 3},          {9, 2},
      {10, 0},  {11, 0},  {14, 0},  {15, 0},  {16, 0},         {17, 2},         {18, 2},         {19, 5},
      {20, 6},  {21, 4},  {22, 1},  {23, 4},  {24, 0},         {25, 8},         {26, 1},         {27, 1},
      {28, 1},  {29, 1},  {30, 0},  {31, 0},  {32, 0},         {33, 0},         {34, 0x808080},  {35, 0},
      {36, std::bit_cast<uint32_t>(30000.0f)}, {37, std::bit_cast<uint32_t>(50000.0f)},
      {38, std::bit_cast<uint32_t>(1.0f)},     {39, 0},         {40, 0},         {41, 0},         {43, 0},
      {44, 1},  {45, 1},  {46, 0},  {47, 0},  {48, 0},         {49, 0},
  };
  rnReleaseDevice();
  pfRecordClear();
  // A width and height of 0 are accepted while the display is open.
  ASSERT_EQ(rnInitDevice(0, 0, 0, 0), 0);
  auto sent = entries(PF_REC_STATE);
  // The equal count, together with each listed state being found exactly once, rules out any state
  // that is not in the table.
  ASSERT_EQ(sent.size(), std::size(kDefaults));
  for (const StateValue& d : kDefaults) {
    SCOPED_TRACE(d.state);
    int times = 0;
    for (const PfRecordEntry* e : sent) {
      if ((uint32_t)e->args[0] != d.state) continue;
      times++;
      EXPECT_EQ((uint32_t)e->args[1], d.value);
    }
    EXPECT_EQ(times, 1);
    EXPECT_EQ(rnCachedRenderState(d.state), d.value);
  }
  EXPECT_EQ(rnCachedRenderState(RN_RS_PLANEMASK), 0xFFFFFFFFu);
  // No default is sent for the texture handle either, so its entry stays unknown and the first
  // real bind gets through.
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0xFFFFFFFFu);
}

TEST_F(DeviceTest, TheCacheSendsOnlyChanges) {
  struct Step {
    uint32_t state, value;
    bool sent;
  };
  // The steps build on each other, since each meets the cache the earlier ones left; reordering
  // them changes what is sent. Writing 0xFFFFFFFF to the plane mask is dropped because it equals
  // the unknown mark. State 95 is still cached, 96 is past the end.
  const Step steps[] = {
      {RN_RS_TEXTUREMAG, RN_FILTER_NEAREST, true},   {RN_RS_TEXTUREMAG, RN_FILTER_NEAREST, false},
      {RN_RS_TEXTUREMAG, RN_FILTER_LINEAR, true},    {RN_RS_ALPHABLENDENABLE, 1, false},  // the default
      {RN_RS_TEXTUREHANDLE, 7, true},                {RN_RS_TEXTUREHANDLE, 7, false},
      {RN_RS_PLANEMASK, 0xFFFFFFFFu, false},         {95, 3, true},
      {95, 3, false},                                {96, 3, true},  // not cached: always sent
      {96, 3, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    pfRecordClear();
    rnSetRenderState(s.state, s.value);
    auto sent = entries(PF_REC_STATE);
    ASSERT_EQ(sent.size(), s.sent ? 1u : 0u);
    if (s.sent) {
      EXPECT_EQ((uint32_t)sent[0]->args[1], s.value);
    }
  }
  pfRecordClear();
  rnSetBlendFunc(RN_BLEND_SRCALPHA, 2);  // only the destination changes
  rnSetShadeMode(1);
  rnSetAlphaBlend(0);
  auto sent = entries(PF_REC_STATE);
  // Four values were set but three are sent, as the source factor already had its default.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]->args[0], RN_RS_DESTBLEND);
  EXPECT_EQ(sent[1]->args[0], RN_RS_SHADEMODE);
  EXPECT_EQ(sent[2]->args[0], RN_RS_ALPHABLENDENABLE);
}

TEST_F(DeviceTest, ANewDeviceForgetsTheOldCache) {
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 9);
  rnReleaseDevice();
  ASSERT_EQ(entries(PF_REC_STOP).size(), 1u);
  rnReleaseDevice();  // a second release does nothing
  EXPECT_EQ(entries(PF_REC_STOP).size(), 1u);
  EXPECT_EQ(rnGetViewportSlot(0), nullptr);
  ASSERT_EQ(rnInitDevice(0, 0, 0, 0), 0);
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0xFFFFFFFFu);
  pfRecordClear();
  // The value is the same as on the old device. A cache that outlived the release would drop it,
  // and the new device would draw without its texture.
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 9);
  EXPECT_EQ(entries(PF_REC_STATE).size(), 1u);
}

TEST_F(DeviceTest, BeginSceneRestoresALostFrontSurface) {
  PfSurface front = gDisplay.surfaces[GR_SLOT_FRONT].surface;
  pfLoseSurfaces();
  ASSERT_EQ(pfIsSurfaceLost(front), PF_SURFACE_LOST);
  rnBeginScene();
  EXPECT_EQ(pfIsSurfaceLost(front), PF_SURFACE_OK);
  rnEndScene();
  // Restoring the surface adds no entry, so the record holds just the two scene calls.
  ASSERT_EQ(pfRecordCount(), 2);
  EXPECT_EQ(pfRecordEntry(0)->kind, PF_REC_BEGIN_SCENE);
  EXPECT_EQ(pfRecordEntry(1)->kind, PF_REC_END_SCENE);
}

TEST_F(DeviceTest, UploadsTakeTheRealPitch) {
  // 3 x 2 texels in rows of 5 words: the padding must not be taken.
  const uint16_t texels[] = {1, 2, 3, 0xDEAD, 0xDEAD, 4, 5, 6, 0xDEAD, 0xDEAD};
  // The pitch is in bytes: 10 bytes are 5 texels of 16 bits, of which the first 3 are taken and
  // stored without gaps.
  ASSERT_EQ(rnUploadTexture(12, 3, 2, PF_TEXELS_4444, texels, 10), 0);
  auto up = entries(PF_REC_UPLOAD);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ((std::vector<int32_t>(up[0]->args, up[0]->args + 4)), (std::vector<int32_t>{12, 3, 2, PF_TEXELS_4444}));
  const uint16_t* got = pfRecordTexels(up[0]);
  EXPECT_EQ(std::vector<uint16_t>(got, got + up[0]->count), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
  // A row of 3 texels needs 6 bytes, so a pitch of 4 would make rows overlap. This call, the zero
  // width and the null texels are each refused with -1.
  EXPECT_EQ(rnUploadTexture(12, 3, 2, PF_TEXELS_4444, texels, 4), -1);  // a pitch shorter than a row
  EXPECT_EQ(rnUploadTexture(12, 0, 2, PF_TEXELS_4444, texels, 10), -1);
  EXPECT_EQ(rnUploadTexture(12, 3, 2, PF_TEXELS_4444, nullptr, 10), -1);
}

TEST_F(DeviceTest, AReleasedSlotIsUnboundOnlyWhenBound) {
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 5);
  pfRecordClear();
  // Slot 6 is not the bound one, so it is freed without touching the texture handle. For slot 5
  // the handle goes to 0 first; the other order would leave the device bound to a freed texture.
  rnReleaseTextureSlot(6);
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 5u);
  rnReleaseTextureSlot(5);
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0u);
  ASSERT_EQ(pfRecordCount(), 3);
  EXPECT_EQ(pfRecordEntry(0)->kind, PF_REC_FREE_TEXTURE);
  EXPECT_EQ(pfRecordEntry(0)->args[0], 6);
  EXPECT_EQ(pfRecordEntry(1)->kind, PF_REC_STATE);  // unbound before it goes
  EXPECT_EQ(pfRecordEntry(1)->args[0], RN_RS_TEXTUREHANDLE);
  EXPECT_EQ(pfRecordEntry(1)->args[1], 0);
  EXPECT_EQ(pfRecordEntry(2)->kind, PF_REC_FREE_TEXTURE);
  EXPECT_EQ(pfRecordEntry(2)->args[0], 5);
}

TEST_F(DeviceTest, ColorKeysBecomeAlphaWithoutDeviceSupport) {
  struct Case {
    uint32_t caps;
    int32_t key, alphaBits;
    int32_t wantKey, wantAlphaBits;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 1},                          // the key becomes one alpha bit
      {0, 0, 4, 0, 4},                          // no key: left alone
      {PF_DEVICE_CAPS_COLORKEY, 1, 0, 1, 0},    // the device keys it itself
  };
  for (const Case& c : cases) {
    // The device was started with no capabilities, so the last row passes only if they are looked
    // up at the call and not remembered from the start.
    pfRecordSetCaps(c.caps);
    int32_t key = c.key, alphaBits = c.alphaBits;
    // Key and alpha bits are changed in place: without device support, key 1 with 0 alpha bits
    // comes back as key 0 with 1 bit.
    rnResolveColorKey(&key, &alphaBits);
    EXPECT_EQ(key, c.wantKey);
    EXPECT_EQ(alphaBits, c.wantAlphaBits);
  }
}

}  // namespace
