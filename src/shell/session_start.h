// The preparations of the network sessions, before their modules start.
#pragma once
#include <cstdint>

struct LaunchRecord;

// The online arena start: 0 when the session runs, -1 when it did not start.
int ssStartOnline(int32_t launchMode, LaunchRecord* record);
// The head-to-head start: the same results.
int ssStartHeadToHead();
// Gives up a network start whose modules did not start: the game connection
// closed, the network game off, the network layer stopped.
void ssAbandonNetworkStart();
