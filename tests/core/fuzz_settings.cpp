// The first byte picks a settings file (modulo their number), the rest is
// put in the memory folder as that file and read by its reader; a record read from any bytes
// must also read back unchanged once written.
#include "platform/os/pf_path.h"
#include "platform/os/pf_secret.h"
#include "core/config.h"
#include "render/color_config.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Aborting makes the fuzzer report the input as a crash, also in a build where assert is compiled
// out.
static void check(bool ok) {
  if (!ok) abort();
}

// Compares raw bytes, padding included. The records start uninitialised, so two reads match only
// if the reader sets every byte of the record the same way.
template <class Record>
static bool same(const Record& a, const Record& b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

// The first read's result is left unchecked, since arbitrary bytes may be refused. Whatever it
// returns, the record must hold values in range, and writing and reading it back must succeed.
static void checkNet() {
  NetConfig net, net2;
  cfReadNet(&net);
  check(net.connectionType >= 1 && net.connectionType <= 4 && (net.mode == 1 || net.mode == 2));
  check(cfWriteNet(&net) == 0 && cfReadNet(&net2) == 0 && same(net, net2));
}

static void checkVio() {
  VioConfig vio, vio2;
  cfReadVio(&vio);
  check(cfWriteVio(&vio) == 0 && cfReadVio(&vio2) == 0 && same(vio, vio2));
}

static void checkLogin() {
  LoginConfig login, login2;
  cfReadLogin(&login);
  // A length below the array's size shows that the terminator lies inside the field.
  check(strlen(login.userName) < sizeof login.userName && strlen(login.password) < sizeof login.password);
  check(cfWriteLogin(&login) == 0 && cfReadLogin(&login2) == 0 && same(login, login2));
}

static void checkVideo() {
  VideoConfig video, video2;
  cfReadVideo(&video);
  check((video.width == 640 && video.height == 480) || (video.width == 1024 && video.height == 768));
  int height = 0, width = 0;
  // The font size comes from a call of its own, so its ranges are checked apart from the record.
  cfGetFontSize(&height, &width);
  check(height >= 13 && height <= 20 && width >= 6 && width <= 10);
  check(cfWriteVideo(&video) == 0);
  cfReadVideo(&video2);
  check(same(video, video2));
}

static void checkSound() {
  SoundSettings sound, sound2;
  cfReadSound(&sound);
  check(cfWriteSound(&sound) == 0);
  cfReadSound(&sound2);
  check(same(sound, sound2));
}

static void checkFlight() {
  FlightConfig flight, flight2;
  cfReadFlight(&flight);
  check(flight.unused[0] == 0 && flight.unused[1] == 0);
  check(cfWriteFlight(&flight) == 0);
  cfReadFlight(&flight2);
  check(flight.terrain[0] != 0 && same(flight, flight2));
}

static void checkWstick() {
  StickConfig stick, stick2;
  check(cfReadStick(&stick) == 0);
  // Points are signed, and only their upper limit is checked here.
  for (auto& curve : stick.scale)
    for (int32_t point : curve) check(point <= 100);
  check(stick.damping[3] == 0);
  check(cfWriteStick(&stick) == 0 && cfReadStick(&stick2) == 0 && same(stick, stick2));
}

static void checkRadio() {
  RadioConfig radio, radio2;
  check(cfReadRadio(&radio) == 0);
  check(cfWriteRadio(&radio) == 0 && cfReadRadio(&radio2) == 0 && same(radio, radio2));
}

static void checkH2h() {
  HeadToHeadConfig h2h, h2h2;
  check(cfReadHeadToHead(&h2h) == 0);
  // A NaN fails both comparisons, so this catches it as well as values outside 0 to 1.
  check(h2h.hostFraction >= 0.0f && h2h.hostFraction <= 1.0f);
  check(cfWriteHeadToHead(&h2h) == 0 && cfReadHeadToHead(&h2h2) == 0);
  // The fraction is written with six decimals.
  check(fabsf(h2h.hostFraction - h2h2.hostFraction) < 1e-6f);
  // The rounded fraction was compared above with a tolerance; copying it over lets the byte
  // comparison judge the other fields exactly.
  h2h2.hostFraction = h2h.hostFraction;
  check(same(h2h, h2h2));
}

static void checkFf() {
  ForceFeedbackSettings ff, ff2;
  check(cfReadForceFeedback(&ff) == 0);
  check(cfWriteForceFeedback(&ff) == 0 && cfReadForceFeedback(&ff2) == 0 && same(ff, ff2));
}

static void checkColor() {
  ColorConfig color, color2;
  check(cfReadColor(&color) == 0);
  for (double factor : color.factors) check(std::isfinite(factor));
  // A colour uses the low 24 bits; the top byte must stay clear.
  for (uint32_t c : color.colors) check((c >> 24) == 0);
  check(cfWriteColor(&color) == 0 && cfReadColor(&color2) == 0 && same(color, color2));

}

struct SettingsFile {
  const char* path;
  void (*check)();
};

// The position in this table is what the first input byte selects: with 11 entries, a first byte
// of 13 gives 13 % 11 = 2, the login file. Inserting or reordering entries changes what saved
// inputs test. A path must be the one its reader opens, or the reader would not see the input.
const SettingsFile kFiles[] = {
    {"settings/net.cfg", checkNet},
    {"vio.cfg", checkVio},
    {"settings/login.cfg", checkLogin},
    {"settings/Video.cfg", checkVideo},
    {"settings/sound.cfg", checkSound},
    {"settings/flight.cfg", checkFlight},
    {"settings/wstick.cfg", checkWstick},
    {"settings/radio.cfg", checkRadio},
    {"settings/h2h.cfg", checkH2h},
    {"settings/ff.cfg", checkFf},
    {"settings/color.cfg", checkColor},
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  // The fuzzer calls this function many times in one process, so the setup is done once, before
  // the first file is put in memory.
  if (!ready) {
    pfSetSecretKeyFile("fuzz-secret.key");
    pfUseMemoryFolder(1);  // the settings are read and written in memory
    ready = true;
  }
  if (size == 0) return 0;
  const SettingsFile& file = kFiles[data[0] % (sizeof kFiles / sizeof kFiles[0])];
  if (pfPutMemoryFile(file.path, data + 1, size - 1) != 0) abort();
  file.check();
  // The check has written its own record over the input; removing the file keeps that from
  // reaching a later input.
  pfRemoveMemoryFile(file.path);
  return 0;
}
