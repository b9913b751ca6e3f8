// The "AOL" launch form: a comma list from the partner service's launcher,
// and the fields it shares with the communications kernel's answer.
#include <cstdio>
#include <cstring>

#include "net/launch_internal.h"

enum { AOL_TOKENS = 9 };

void lsFillServiceLaunch(LaunchRecord* record, int32_t uuid, TextSpan infoadd, int32_t infoport,
                         TextSpan persona, const char* srctag) {
  record->uuid = uuid;
  snprintf(record->login, sizeof record->login, "lg%d", uuid);
  lsCopyCut(record->infoadd, sizeof record->infoadd, infoadd);
  record->infoport = infoport;
  lsCopyCut(record->persona, sizeof record->persona, persona);
  record->flags = LAUNCH_MODE_48;
  lsCopyCut(record->srctag, sizeof record->srctag, TextSpan{srctag, (int32_t)strlen(srctag)});
}

int lsParseAolLaunch(LaunchRecord* record, const char* text) {
  int32_t length = 0;  // the list ends at the end of the line
  while (text[length] && text[length] != '\r' && text[length] != '\n') length++;
  TextSpan tokens[AOL_TOKENS];
  if (lsSplitCommas(tokens, AOL_TOKENS, TextSpan{text, length}) < AOL_TOKENS) return LAUNCH_FAILED;
  if (tokens[0].length != 3 || memcmp(tokens[0].text, "AOL", 3) != 0) return LAUNCH_FAILED;
  lsFillServiceLaunch(record, lsSpanNumber(tokens[2]), tokens[3], lsSpanNumber(tokens[5]), tokens[7], "ZIVOR");
  lsCopyCut(record->sessionname, sizeof record->sessionname, tokens[8]);
  return LAUNCH_MODE_48;
}
