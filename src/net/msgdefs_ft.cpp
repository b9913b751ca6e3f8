// The ft family's definition rows: file transfer.
#include "net/msgdefs.h"

// Lays out the ft messages, whose file names and data travel as texts (s) and one raw block (m).
// The m size has three hex digits: bblm300 is 3 slots, a length slot and 768 / 4 = 192 data slots,
// so 196 x 4 = 784 bytes. The receiver clears that many bytes of its shared record before
// unpacking, so a size set too small would let remains of an earlier message show through.
MessageDef gFtMessageDefs[FT_MESSAGE_COUNT] = {
    {ftDNLOAD_REQUEST, "bs50", "ftDNLOAD_REQUEST", 84, nullptr},
    {ftDNLOAD_RESPONCE, "bbll", "ftDNLOAD_RESPONCE", 16, nullptr},
    {ftSTART_DNLOAD, "bbblls50", "ftSTART_DNLOAD", 100, nullptr},
    {ftUPLOAD_REQUEST, "bs50s50ll", "ftUPLOAD_REQUEST", 172, nullptr},
    {ftUPLOAD_RESPONCE, "bb", "ftUPLOAD_RESPONCE", 8, nullptr},
    {ftFILE_DATA, "bblm300", "ftFILE_DATA", 784, nullptr},
    {ftDATA_ACK, "bl", "ftDATA_ACK", 8, nullptr},
    {ftDISPLAY_FILE, "ws40", "ftDISPLAY_FILE", 68, nullptr},
    {ftVERSION_DOWNLOAD_REQUEST, "wls40", "ftVERSION_DOWNLOAD_REQUEST", 72, nullptr},
    {ftVERSION_DOWNLOAD_RESPONSE, "ws50s50", "ftVERSION_DOWNLOAD_RESPONSE", 164, nullptr},
    {ftSEND_FILE_INFO_REQUEST, "s50", "ftSEND_FILE_INFO_REQUEST", 80, nullptr},
    {ftSEND_FILE_INFO_RESPONSE, "ll", "ftSEND_FILE_INFO_RESPONSE", 8, nullptr},
};

int xfRegisterFtFamily() { return nmRegisterFamily(FAMILY_FT, gFtMessageDefs, FT_MESSAGE_COUNT); }
