// Stand-ins for the offline game and its mission statistics until the AI
// subsystem exists. Each notes its call in the step log; start and stop
// answer 0. The offline game replaces this file.
// A stand-in with a result answers as its module does on failure while its
// step is set to fail in the step log (ssSetFailingStep), so the failure
// paths of a session can be followed.
#pragma once

int ofStart();  // 0
int ofStop();   // 0
void ofTick();
int stEnable();   // 0
int stDisable();  // 0
void stDrawPanel();
