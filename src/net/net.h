// What the rest of the program needs of networking beyond the message layer
// and connections: arena play (remote slots, own-state send, the families'
// registration, the exit report, object countries), the game session and
// the service keep-alive, the head-to-head link and its flag, and the version
// download. Those not built yet are in session_stub.cpp and
// flight_net_stub.cpp: each session call notes itself in the step log.
#pragma once
#include <cstdint>

struct LaunchRecord;

void arStartSlots();
void arStopSlots();
void arUpdateRemotePlayers();
void arSendOwnStateTick();
int arInitPiFamily();
int arInitPcFamily();
int arInitBgHandlers();
int arInitArnaHandlers();
int arInitUtilHandlers();
int lsInitCnFamily();
void xfSetTransferFolder(const char* folder);
void ntDpShutdown();
void hhEnd();
void lsKeepAlive();
// Closes every connection of the connection manager.
void lsCloseAllConnections();

// ---- The game session and the head-to-head link ----

// The game server's connection: -1 none (the value at program start).
extern int32_t gGameConnection;
enum { LS_SESSION_TEXT_SIZE = 256 };  // size of each text lsOpenGameSession fills
// Opens the game session of the record: 0, or a negative code with the texts
// (player id, terrain name, error text) filled. There is no game-server code
// yet: unless a test stands in for the server, -1 with an error text.
int lsOpenGameSession(LaunchRecord* record, char* playerId, char* terrain, char* error);
// Closes the game connection unless it is none or LocalConnection.
void lsCloseGameConnection();
// The own player id.
void arSetOwnPlayerId(uint32_t id);
uint32_t arGetOwnPlayerId();
// Switches the network game (gNetworkActive) on or off.
void arSetNetworkActive(int32_t flag);
// The head-to-head settings made from the set-up dialogs.
void hhSetHostName(const char* host);
const char* hhGetHostName();
void hhSetRole(int32_t role);
enum { HH_ROLE_HOST = 0, HH_ROLE_CLIENT = 1 };
int32_t hhGetRole();
// The other player's id in a head-to-head game as its link announced it (0
// until then): what arrives on the link comes from that player, whatever a
// record says.
uint32_t hhGetPeerPlayerId();
void hhSetPeerPlayerId(uint32_t id);
// Runs a radio line's text as the head-to-head host's command: the
// commanding player is the host for LocalConnection, else the client. 0.
struct MessageRecord;
int hhHostCommand(int connection, MessageRecord* record);
void hhSetTransport(int32_t transport);
// 0 when the link opened, 1 when it cannot be opened. There is no link code
// yet: unless a test stands in for the peer, a box says so and the result is 1.
int hhOpenLink();
void hhInitHthHandlers();
void hhInitHostWiring();
void hhInitOwnPlayer();
// Asks the file-transfer server which file holds the given product version
// (fileName gets at most LS_SESSION_TEXT_SIZE bytes): 0, or -1 when the
// server cannot be reached, which without a test standing in for it is
// always (with the box "Could not connect to the ftserver.").
int xfRequestVersionDownload(int32_t product, int32_t version, const char* gameId, char* fileName);

// Tests stand in for the game server, the peer and the file-transfer server
// with these (null: the built-in failures above).
typedef int (*GameSessionScript)(LaunchRecord* record, char* playerId, char* terrain, char* error);
void lsScriptGameSession(GameSessionScript script);
typedef int (*OpenLinkScript)();
void hhScriptOpenLink(OpenLinkScript script);
typedef int (*VersionDownloadScript)(int32_t product, int32_t version, const char* gameId, char* fileName);
void xfScriptVersionDownload(VersionDownloadScript script);

// Gunner attach messages (util family): ask to ride at a gun position of a
// player's aircraft; accept (1) or reject (0) a rider (0: all); move to
// another gun position (-2: bailing out) with the rounds left.
int send_utilATTACH_REQUEST(int connection, uint32_t player, int32_t position);
int send_utilATTACH_ACCEPT(int connection, uint32_t player, int32_t accept);
int send_utilATTACH_JUMP(int connection, int32_t position, int32_t rounds);

// 1 while a head-to-head game runs (hhSetActive sets it).
extern int32_t gHthActive;
void hhSetActive();
// Reports the end of the flight to the game server (nothing without a game
// connection), with the field it ended on (0 none): 0.
int arSendExitFlight(int reason, int32_t roundsFired, int32_t hitsScored, int32_t field);
struct SceneNode;
// The country (0..4) of the player that owns a scene node; -1 while there
// are no remote players.
int32_t arGetObjectCountry(const SceneNode* node);
// The remote-plane slots' gunfire as others report it: a single shot of a
// weapon at a position (world units x, y, z), and the mask of the stations
// firing. Until the remote slots are built each notes its call in the step
// log.
void arSetSlotGunFire(int32_t slot, int32_t weapon, const int32_t position[3]);
void arSetSlotGunsFiring(uint32_t mask, int32_t slot);
// The aircraft node of another player, or null.
SceneNode* arFindPlayerObject(uint32_t player);
