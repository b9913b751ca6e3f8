// The offline game and its mission statistics: what a session needs of them.
// Until the offline game is built, offline_stub.cpp notes each call in the
// step log; start and stop answer 0. A call with a result answers as its
// module does on failure while its step is set to fail in the step log
// (ssSetFailingStep), so the failure paths of a session can be followed.
#pragma once

int ofStart();  // 0
int ofStop();   // 0
void ofTick();
int stEnable();   // 0
int stDisable();  // 0
void stDrawPanel();
