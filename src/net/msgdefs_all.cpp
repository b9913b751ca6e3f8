// The list of every family's table.
#include "net/msgdefs.h"

// Gathers the message families in one table, each row holding the family's constant, short name,
// definition rows, row count and registering function. nmRegisterAllFamilies walks the table from
// the top and calls the last column of each row. A family left out would leave a zeroed row at the
// end, and that loop would then call a null function.
const MessageFamilyInfo gMessageFamilyInfo[MESSAGE_FAMILY_KINDS] = {
    {FAMILY_TK, "tk", gTkMessageDefs, TK_MESSAGE_COUNT, lsRegisterTkFamily},
    {FAMILY_RM, "rm", gRmMessageDefs, RM_MESSAGE_COUNT, cmRegisterRmFamily},
    {FAMILY_FT, "ft", gFtMessageDefs, FT_MESSAGE_COUNT, xfRegisterFtFamily},
    {FAMILY_ID, "id", gIdMessageDefs, ID_MESSAGE_COUNT, giRegisterIdFamily},
    {FAMILY_PI, "pi", gPiMessageDefs, PI_MESSAGE_COUNT, arRegisterPiFamily},
    {FAMILY_BG, "bg", gBgMessageDefs, BG_MESSAGE_COUNT, arRegisterBgFamily},
    {FAMILY_WP, "wp", gWpMessageDefs, WP_MESSAGE_COUNT, wpRegisterWpFamily},
    {FAMILY_UTIL, "util", gUtilMessageDefs, UTIL_MESSAGE_COUNT, arRegisterUtilFamily},
    {FAMILY_ARNA, "arna", gArnaMessageDefs, ARNA_MESSAGE_COUNT, arRegisterArnaFamily},
    {FAMILY_HTH, "hth", gHthMessageDefs, HTH_MESSAGE_COUNT, hhRegisterHthFamily},
    {FAMILY_VOX, "vox", gVoxMessageDefs, VOX_MESSAGE_COUNT, vxRegisterVoxFamily},
    {FAMILY_CS, "cs", gCsMessageDefs, CS_MESSAGE_COUNT, lsRegisterCsFamily},
    {FAMILY_CN, "cn", gCnMessageDefs, CN_MESSAGE_COUNT, lsRegisterCnFamily},
    {FAMILY_PC, "pc", gPcMessageDefs, PC_MESSAGE_COUNT, arRegisterPcFamily},
};

// Keeps going after a failure, so the families further down still get registered; one failure is
// enough to make the result -1, and later successes do not clear it.
int nmRegisterAllFamilies() {
  int result = 0;
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    if (info.registerFamily() != 0) result = -1;
  return result;
}
