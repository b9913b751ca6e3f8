// The sounds of the demo data, synthesised: engines with the harmonics of
// their firing, propeller, guns and cannon, explosions, wind, the stall
// buzzer, gear and flaps, hits, splash, radio click and the rest. The same
// name always gives the same samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kSoundRate = 22050;

// Sample values -1..1 at kSoundRate; empty for a name it does not know.
std::vector<float> synthSound(const std::string& name);
// The names it knows, in order.
const std::vector<std::string>& synthNames();
// A RIFF/WAVE image of the samples as 8-bit mono PCM at kSoundRate.
std::vector<uint8_t> waveImage(const std::vector<float>& samples);
