// Shared by the dot command files.
#pragma once
#include "ui/chat.h"
#include "ui/dotcmd_words.h"
#include "ui/ui_imports.h"

// Prints a line on the report channel without formatting.
void cmSay(const char* text);
// Sends the line unchanged to the game server as radio text on channel 1
// (nothing offline).
void cmSendToServer(const char* line);
// RADIO: 0, or 1 after a refused channel.
int cmTuneRadio(const CmLine* line);
// TALK: the partner slots from the words.
void cmTalkCommand(const CmLine* line);
// The player has bailed out of his aircraft.
int cmBailedOut();
