// The definition tables of the fourteen message families: one row per
// message (id, format, name, host size), default handlers null. Each family's
// registration function hands its table to the message layer; the modules
// that own a family install its handlers with nmSetHandler afterwards.
#pragma once
#include "net/message_layer.h"

// Family indices as they travel on the wire.
enum MessageFamily {
  FAMILY_TK = 0,
  FAMILY_RM = 3,
  FAMILY_FT = 6,
  FAMILY_ID = 10,
  FAMILY_PI = 14,
  FAMILY_BG = 15,
  FAMILY_WP = 16,
  FAMILY_UTIL = 17,
  FAMILY_ARNA = 18,
  FAMILY_HTH = 19,
  FAMILY_VOX = 20,
  FAMILY_CS = 27,
  FAMILY_CN = 29,
  FAMILY_PC = 30,
};

// tk (0): lobby and ticket messages of the online service.
enum TkMessage {
  tkLOGIN = 0,
  tkLOGIN_RESPONSE = 1,
  tkREQUEST_TICKET = 2,
  tkPRES_TICK_RESP = 3,
  tkPRESENT_TICKET = 4,
  tkNEW_ISSUED_TICKET = 5,
  tkBILL_ISSUED_TICKET = 6,
  tkGAMEINFO = 7,
  tkGAME_STOPJOIN = 8,
  tkREQUEST_GAMEINFO = 9,
  tkCLOSE_GAME = 10,
  tkREQUEST_PLAYERINFO = 11,
  tkPLAYERINFO = 12,
  tkNEWSESSION = 13,
  tkREMOTELAUNCH = 14,
  tkREQUEST_GAMELIST = 15,
  tkGAMELIST_RESPONSE = 16,
  tkREQUEST_USERTYPE = 17,
  tkUSERTYPE_RESPONSE = 18,
  tkREQUEST_GAMERATE = 19,
  tkGAMERATE_RESPONSE = 20,
  tkGAMEBLOB_STORE = 21,
  tkGAMEBLOB_STATUS = 22,
  tkGAMEBLOB_RTV_REQUEST = 23,
  tkGAMEBLOB_RETRIEVE_REPLY = 24,
  tkLOCATE_MEMBER = 25,
  tkFORWARD_OSCHAT = 26,
  tkKILL = 27,
  tkREQUEST_GAMERATE_WITH_CURR = 28,
  tkGAMERATE_WITH_CURR_RESPONSE = 29,
  tkREQUEST_ADBANNER_INFO = 30,
  tkADBANNER_INFO = 31,
  tkADBANNER_CLICKED = 32,
  tkADBANNER_ENABLE = 33,
  TK_MESSAGE_COUNT = 34
};
extern MessageDef gTkMessageDefs[TK_MESSAGE_COUNT];
int lsRegisterTkFamily();

// rm (3): text radio.
enum RmMessage {
  rmRADIO_TALK = 0,
  rmRADIO_TUNE = 1,
  rmRADIO_TALK_WITH_ACK = 2,
  rmRADIO_TALK_RESPONSE = 3,
  RM_MESSAGE_COUNT = 4
};
extern MessageDef gRmMessageDefs[RM_MESSAGE_COUNT];
int cmRegisterRmFamily();

// ft (6): file transfer.
enum FtMessage {
  ftDNLOAD_REQUEST = 0,
  ftDNLOAD_RESPONCE = 1,
  ftSTART_DNLOAD = 2,
  ftUPLOAD_REQUEST = 3,
  ftUPLOAD_RESPONCE = 4,
  ftFILE_DATA = 5,
  ftDATA_ACK = 6,
  ftDISPLAY_FILE = 7,
  ftVERSION_DOWNLOAD_REQUEST = 8,
  ftVERSION_DOWNLOAD_RESPONSE = 9,
  ftSEND_FILE_INFO_REQUEST = 10,
  ftSEND_FILE_INFO_RESPONSE = 11,
  FT_MESSAGE_COUNT = 12
};
extern MessageDef gFtMessageDefs[FT_MESSAGE_COUNT];
int xfRegisterFtFamily();

// id (10): player ids and handles.
enum IdMessage {
  idSET_PLAYER_ID = 0,
  idSET_PLAYER_ID_RESPONSE = 1,
  idSET_PERSONA = 2,
  ID_MESSAGE_COUNT = 3
};
extern MessageDef gIdMessageDefs[ID_MESSAGE_COUNT];
int giRegisterIdFamily();

// pi (14): the player's own state and damage.
enum PiMessage {
  piUSER_UPDATE = 0,
  piSET_PLAYER_PLANE_DAMAGE = 1,
  piPLANE_DAMAGE = 2,
  piHIT_RECEIVED = 3,
  piGUNNER_UPDATE = 4,
  piCHUTE_UPDATE = 5,
  piMAN_UPDATE = 6,
  PI_MESSAGE_COUNT = 7
};
extern MessageDef gPiMessageDefs[PI_MESSAGE_COUNT];
int arRegisterPiFamily();

// bg (15): remote-plane slots and their updates.
enum BgMessage {
  bgFILL_SLOT = 0,
  bgUPDATE = 1,
  bgPLANE_DAMAGE = 2,
  bgRESEND_SLOT_INFO = 3,
  bgALL_PLANES_UPDATE = 4,
  bgRADAR_PLANES_UPDATE = 5,
  bgCLEAR_RADAR = 6,
  BG_MESSAGE_COUNT = 7
};
extern MessageDef gBgMessageDefs[BG_MESSAGE_COUNT];
int arRegisterBgFamily();

// wp (16): weapon events and hits.
enum WpMessage {
  wpWEAPON_FIRED = 0,
  wpGUIDED_WEAPON_FIRED = 1,
  wpHIT_SCORED_ON_BADGUY = 2,
  wpHIT_SCORED_ON_OBJECT = 3,
  wpWEAPON_HIT_BADGUY = 4,
  wpWEAPON_HIT_OBJECT = 5,
  wpWEAPON_DESTROYED = 6,
  wpHIT_RECEIVED = 7,
  wpSHOOTING_BULLETS = 8,
  wpSHOOTING_HARDPOINTS = 9,
  wpDESTROY_PLAYER_WEPS = 10,
  WP_MESSAGE_COUNT = 11
};
extern MessageDef gWpMessageDefs[WP_MESSAGE_COUNT];
int wpRegisterWpFamily();

// util (17): utility messages: watch dog, gunner attach, ammunition.
enum UtilMessage {
  utilGET_CHECK_SUM = 0,
  utilSETHANDLE = 1,
  utilINFO = 2,
  utilSETVARIABLE = 3,
  utilWATCH_DOG = 4,
  utilATTACH_REQUEST = 5,
  utilATTACH_ACCEPT = 6,
  utilATTACH_JUMP = 7,
  utilATTACH_NOTIFY = 8,
  utilSET_AMMO_LOAD = 9,
  utilENABLED_PLANES_RESPONSE = 10,
  utilBINARY_PACKET = 11,
  UTIL_MESSAGE_COUNT = 12
};
extern MessageDef gUtilMessageDefs[UTIL_MESSAGE_COUNT];
int arRegisterUtilFamily();

// arna (18): arena settings, boats, fields and terrain.
enum ArnaMessage {
  arnaSET_CONFIG = 0,
  arnaSET_TIME = 1,
  arnaSET_TASKGROUP_POSITION = 2,
  arnaSET_TASKGROUP_DESTINATION = 3,
  arnaSINK_BOAT = 4,
  arnaRAISE_BOAT = 5,
  arnaSET_FIELD_OWNER = 6,
  arnaOBJECT_DAMAGE = 7,
  arnaSET_TERRAIN = 8,
  arnaOBJECT_DAMAGE_RESPONSE = 9,
  arnaMAP_VECTOR = 10,
  arnaREFRESH_FIELD_OBJECTS = 11,
  ARNA_MESSAGE_COUNT = 12
};
extern MessageDef gArnaMessageDefs[ARNA_MESSAGE_COUNT];
int arRegisterArnaFamily();

// hth (19): head-to-head game: flight ends, settings and names.
enum HthMessage {
  hthEXIT_FLIGHT = 0,
  hthCONFIG = 1,
  hthSET_HOST_PLANE = 2,
  hthSET_USER_NAME = 3,
  HTH_MESSAGE_COUNT = 4
};
extern MessageDef gHthMessageDefs[HTH_MESSAGE_COUNT];
int hhRegisterHthFamily();

// vox (20): push-to-talk voice.
enum VoxMessage {
  voxTUNE_REQUEST = 0,
  voxTUNE_RESPONSE = 1,
  voxBEGIN = 2,
  voxEND = 3,
  voxBINARY_PACKET = 4,
  VOX_MESSAGE_COUNT = 5
};
extern MessageDef gVoxMessageDefs[VOX_MESSAGE_COUNT];
int vxRegisterVoxFamily();

// cs (27): file checksums asked for by the server.
enum CsMessage {
  csGET_CHECK_SUM = 0,
  csGET_CHECK_SUM_RESPONSE = 1,
  CS_MESSAGE_COUNT = 2
};
extern MessageDef gCsMessageDefs[CS_MESSAGE_COUNT];
int lsRegisterCsFamily();

// cn (29): game-session version check and route pings.
enum CnMessage {
  cnVERSION_DATA = 0,
  cnCLIENT_IS_READY = 1,
  cnPING_DATA = 2,
  CN_MESSAGE_COUNT = 3
};
extern MessageDef gCnMessageDefs[CN_MESSAGE_COUNT];
int lsRegisterCnFamily();

// pc (30): player, flight start, squads and medals.
enum PcMessage {
  pcNEW_USER = 0,
  pcSTART_FLIGHT = 1,
  pcEXIT_FLIGHT = 2,
  pcMOVE_TO = 3,
  pcCONFIG_USER = 4,
  pcSETSQDNINFO = 5,
  pcREQUEST_ONLINE_PLAYERS = 6,
  pcSEND_ONLINE_PLAYERS = 7,
  pcREQUEST_SQUAD_INFO = 8,
  pcSEND_SQUAD_INFO = 9,
  pcSEND_SQUAD_INVITE = 10,
  pcSEND_SQUAD_INVITATION_ACCEPTED = 11,
  pcREQUEST_SPECIFIC_SQUAD_INFO = 12,
  pcREQUEST_PILOT_MEDALS = 13,
  pcSEND_PILOT_MEDALS = 14,
  pcSEND_NEW_MEDALS_AWARDED = 15,
  pcREQUEST_GUN_STATUS = 16,
  pcSEND_GUN_STATUS = 17,
  pcREQUEST_SPEC_GUN_STATUS = 18,
  pcSEND_SPEC_GUN_STATUS = 19,
  pcSEND_GUNNER_STATUS_CHANGE = 20,
  pcCURRENT_PLANE_SETTINGS = 21,
  pcSEND_SET_RANKS_MEDALS_DISPLAY = 22,
  pcSEND_SQUAD_MEMBER_REMOVED = 23,
  pcSEND_REQUESTED_TRAINER_HELP = 24,
  pcSEND_HL_SQUAD = 25,
  PC_MESSAGE_COUNT = 26
};
extern MessageDef gPcMessageDefs[PC_MESSAGE_COUNT];
int arRegisterPcFamily();

// Every family's table, for tools that walk them all.
struct MessageFamilyInfo {
  int family;
  const char* prefix;
  MessageDef* rows;
  int count;
  int (*registerFamily)();
};
enum { MESSAGE_FAMILY_KINDS = 14 };
extern const MessageFamilyInfo gMessageFamilyInfo[MESSAGE_FAMILY_KINDS];
// Registers all fourteen tables: 0, or -1 when one was refused.
int nmRegisterAllFamilies();
