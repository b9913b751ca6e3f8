// A biplane whose airframe has lost its bracing (failed-system bit
// 0x40000000, the fuel tank on fire) comes apart over the following seconds:
// after 15 to 25 s further systems fail at random, and the aircraft is
// finally destroyed.
#pragma once

// Clears the armed flag and the deadline for a new flight.
void fmResetBiplaneFailures();
// One flight step of the progressive failures.
void fmBiplaneFailures();
