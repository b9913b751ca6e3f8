#include "net/net.h"

int32_t gHthActive;
void hhSetActive() { gHthActive = 1; }
int arSendExitFlight(int, int32_t, int32_t, int32_t) { return 0; }
namespace {
ObjectCountryReader gCountryReader;
}
void arSetObjectCountryReader(ObjectCountryReader reader) { gCountryReader = reader; }
int32_t arGetObjectCountry(const SceneNode* node) { return gCountryReader ? gCountryReader(node) : -1; }
