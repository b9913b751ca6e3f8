// Launch parameters: command lines, launch files, key lists and the
// service forms, with the modes and launch records they give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/connection.h"
#include "net/launch.h"
#include "net/launch_internal.h"
#include "platform/res/pf_registry.h"
#include "platform/os/pf_time.h"
#include "support/scratch_dir.h"
#include "net/test_kernel_control.h"

namespace {

// A field of the record by its key name, as text.
std::string field(const LaunchRecord& r, const std::string& name) {
  // strnlen stops at the end of the field, so a text without a terminator is compared as it stands
  // and the read does not run into the next field.
  auto text = [](const char* s, size_t size) { return std::string(s, strnlen(s, size)); };
  if (name == "login") return text(r.login, sizeof r.login);
  if (name == "sessionname") return text(r.sessionname, sizeof r.sessionname);
  if (name == "hostadd") return text(r.hostadd, sizeof r.hostadd);
  if (name == "infoadd") return text(r.infoadd, sizeof r.infoadd);
  if (name == "name") return text(r.name, sizeof r.name);
  if (name == "persona") return text(r.persona, sizeof r.persona);
  if (name == "srctag") return text(r.srctag, sizeof r.srctag);
  if (name == "ticket") return std::to_string(r.ticket);
  if (name == "sessionid") return std::to_string(r.sessionid);
  if (name == "modeid") return std::to_string(r.modeid);
  if (name == "port") return std::to_string(r.port);
  if (name == "infoport") return std::to_string(r.infoport);
  if (name == "dspadvice") return std::to_string(r.dspadvice);
  if (name == "uuid") return std::to_string(r.uuid);
  if (name == "flags") return std::to_string(r.flags);
  // A misspelt key in a test table fails here and does not pass as an empty value.
  ADD_FAILURE() << "no field " << name;
  return "";
}

// Numbers are written as text too, because field() turns the number fields into decimal text
// before the comparison.
struct Expect {
  const char* field;
  std::string value;
};

// Every field not named keeps its zero, and every text ends inside its field.
void checkRecord(const LaunchRecord& r, const std::vector<Expect>& expected, const std::string& label) {
  const char* all[] = {"login", "ticket", "sessionid", "modeid", "sessionname", "hostadd", "port", "infoadd",
                       "infoport", "name", "persona", "dspadvice", "uuid", "flags", "srctag"};
  for (const char* name : all) {
    // The blanks on both sides make this a whole-word search: " port " is not found inside "
    // infoport ", and "name" does not match "sessionname".
    bool number = std::string(" ticket sessionid modeid port infoport dspadvice uuid flags ")
                      .find(std::string(" ") + name + " ") != std::string::npos;
    std::string want = number ? "0" : "";
    for (const Expect& e : expected)
      if (strcmp(e.field, name) == 0) want = e.value;
    EXPECT_EQ(field(r, name), want) << label << ": " << name;
  }
  // No launch form sets these bytes. runCases fills the record with 0x5A first, so a byte the
  // parser failed to clear shows up here.
  for (uint8_t b : r.spare) EXPECT_EQ(b, 0) << label;
  for (char c : r.accountText) EXPECT_EQ(c, 0) << label;
  // The last byte of a field stays zero even when the value was cut to fit.
  EXPECT_EQ(r.login[sizeof r.login - 1], 0) << label;
  EXPECT_EQ(r.name[sizeof r.name - 1], 0) << label;
  EXPECT_EQ(r.srctag[sizeof r.srctag - 1], 0) << label;
}

// Binary mode keeps line ends as the test wrote them, so the carriage returns in the launch files
// are the ones under test on any platform.
void writeFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// One command line with the mode it returns and the fields it sets. A case with mode -1 and no
// fields also demands that a failed parse leaves a zeroed record.
struct Case {
  const char* label;
  const char* commandLine;
  int mode;
  std::vector<Expect> fields;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    LaunchRecord r;
    memset(&r, 0x5A, sizeof r);  // the parser's copy replaces whatever was there
    EXPECT_EQ(lsParseLaunchParameters(&r, c.commandLine), c.mode) << c.label;
    checkRecord(r, c.fields, c.label);
  }
}

// The longest text that fits a 32-byte field with its terminator.
const std::string k31(31, 'h');

// In a partner list, counting tokens from 0, token 2 is the uuid, 3 the info address, 5 its port,
// 7 the persona and 8 the session name. The login is "lg" followed by the uuid. Nine tokens are
// required, but an empty one still counts, so "AOL,,5,i,,6,,,s" is complete.
TEST(LaunchWords, ModesAndRecords) {
  // Both other sources of the quick-start ticket are cleared, so the cases below see the default
  // of 7352.
  lsSetQuickTicket(0);
  unsetenv("TV_QRN_TICKET");
  // The c_str() pointers into temporary strings stay valid because those strings live until the
  // whole runCases call has ended.
  runCases({
      {"empty", "", 0, {}},
      {"blanks only", "  \t ", 0, {}},
      {"other words", "foo -x bar", 0, {}},
      {"quick start", "OSQRN", 32, {{"ticket", "7352"}, {"flags", "32"}}},
      {"quick start after other words", "  foo OSQRN", 32, {{"ticket", "7352"}, {"flags", "32"}}},
      {"quick start with more letters is skipped", "OSQRNX", 0, {}},
      {"quick start inside a word is skipped", "xOSQRN", 0, {}},
      {"partner list",
       "OSONL AOL,x,12345,info.example.net,y,7000,z,Red Baron,Big Arena",
       48,
       {{"uuid", "12345"},
        {"login", "lg12345"},
        {"infoadd", "info.example.net"},
        {"infoport", "7000"},
        {"persona", "Red Baron"},
        {"sessionname", "Big Arena"},
        {"flags", "48"},
        {"srctag", "ZIVOR"}}},
      {"partner list: the session name ends at a comma",
       "AOL,x,-7,i,y,1,z,p,arena,more",
       48,
       {{"uuid", "-7"}, {"login", "lg-7"}, {"infoadd", "i"}, {"infoport", "1"}, {"persona", "p"},
        {"sessionname", "arena"}, {"flags", "48"}, {"srctag", "ZIVOR"}}},
      {"partner list: empty fields keep their places",
       "AOL,,5,i,,6,,,s",
       48,
       {{"uuid", "5"}, {"login", "lg5"}, {"infoadd", "i"}, {"infoport", "6"}, {"sessionname", "s"},
        {"flags", "48"}, {"srctag", "ZIVOR"}}},
      {"partner list: long texts are cut at 31",
       ("AOL,x,1," + std::string(80, 'h') + ",y,2,z," + std::string(40, 'p') + "," + std::string(40, 's'))
           .c_str(),
       48,
       {{"uuid", "1"}, {"login", "lg1"}, {"infoadd", k31}, {"infoport", "2"}, {"persona", std::string(31, 'p')},
        {"sessionname", std::string(31, 's')}, {"flags", "48"}, {"srctag", "ZIVOR"}}},
      {"partner list of eight tokens", "AOL,x,1,i,y,2,z,p", -1, {}},
      {"partner list: first token not exactly AOL", "AOLX,x,1,i,y,2,z,p,s", -1, {}},
      {"partner word alone", "AOL", -1, {}},
  });
}

// A ticket set by lsSetQuickTicket comes before the environment variable, which comes before the
// default. Setting 0 means none is set, and a variable that is not a number is passed over.
TEST(LaunchWords, TheQuickTicketIsASetting) {
  lsSetQuickTicket(0);
  setenv("TV_QRN_TICKET", "9911", 1);
  LaunchRecord r;
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSQRN"), 32);
  EXPECT_EQ(r.ticket, 9911);
  lsSetQuickTicket(4455);
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSQRN"), 32);
  EXPECT_EQ(r.ticket, 4455);
  lsSetQuickTicket(0);
  setenv("TV_QRN_TICKET", "not a number", 1);
  EXPECT_EQ(lsQuickTicket(), 7352);
  unsetenv("TV_QRN_TICKET");
  EXPECT_EQ(lsQuickTicket(), 7352);
}

TEST(LaunchKeyList, ModesAndRecords) {
  // The 490 letters and ",port=5" make 497 characters after "-p", so only ",f" still fits. The
  // port is read, the flags are lost, and the mode falls back to 16.
  std::string longList = "-p" + std::string(490, 'x') + ",port=5,flags=32";  // cut at 499: ",f"
  // The mode comes from the flags: 32 gives 32, while 48 and 49 both give 48. Missing flags, or
  // flags of 64, give 16. The flags field keeps the number as given, so 49 is stored although the
  // mode is 48. A key must follow its comma directly, which is why a list with ", " yields only
  // its first pair.
  runCases({
      {"host, port and flags", "-phostadd=game.example.net,port=2001,flags=32", 32,
       {{"hostadd", "game.example.net"}, {"port", "2001"}, {"flags", "32"}}},
      {"a blank after each comma finds only the first key", "-phostadd=game.example.net, port=2001, flags=32",
       16, {{"hostadd", "game.example.net"}}},
      {"blanks around the equals sign", "-pport = 2001,flags =48", 48, {{"port", "2001"}, {"flags", "48"}}},
      {"quoted value keeps its commas", "-pname=\"Baron, Red\",flags=48", 48,
       {{"name", "Baron, Red"}, {"flags", "48"}}},
      {"a pair inside quotes sets nothing", "-pname=\"x,hostadd=evil\",hostadd=good,flags=48", 48,
       {{"name", "x,hostadd=evil"}, {"hostadd", "good"}, {"flags", "48"}}},
      {"values run to the comma, blanks included", "-psessionname=Big Arena,flags=48 trailing", 48,
       {{"sessionname", "Big Arena"}, {"flags", "48"}}},
      {"the first pair wins", "-pport=1,port=2", 16, {{"port", "1"}}},
      {"every key", "-phostadd=h,port=1,infoadd=i,infoport=2,modeid=3,name=n,login=l,ticket=4,persona=p,"
                    "srctag=s,uuid=5,dspadvice=6,sessionid=7,sessionname=g,flags=49",
       48,
       {{"hostadd", "h"}, {"port", "1"}, {"infoadd", "i"}, {"infoport", "2"}, {"modeid", "3"}, {"name", "n"},
        {"login", "l"}, {"ticket", "4"}, {"persona", "p"}, {"srctag", "s"}, {"uuid", "5"},
        {"dspadvice", "6"}, {"sessionid", "7"}, {"sessionname", "g"}, {"flags", "49"}}},
      {"flags 0x40 gives the default", "-pflags=64", 16, {{"flags", "64"}}},
      {"no number keeps the zero", "-pport=abc,flags=\"32\"", 16, {}},
      {"empty values are no pairs", "-pname=,login= ,port=", 16, {}},
      {"upper-case keys are not keys", "-pPORT=1,Flags=32", 16, {}},
      {"texts are cut at their fields", ("-plogin=" + std::string(50, 'L')).c_str(), 16,
       {{"login", std::string(19, 'L')}}},
      {"the list ends at 499 characters", longList.c_str(), 16, {{"port", "5"}}},
      {"an empty list", "-p", 16, {}},
      {"a word before the list", "OSONL -pflags=48", 48, {{"flags", "48"}}},
  });
}

// The text lookup returns the number of characters stored, 7 for a buffer of 8. A key must match
// in full, so "nam" does not find "name".
TEST(LaunchKeyList, Lookups) {
  char out[8];
  EXPECT_EQ(lsListString("name", out, sizeof out, "name=abcdefghij"), 7);
  EXPECT_STREQ(out, "abcdefg");
  EXPECT_EQ(lsListString("nam", out, sizeof out, "name=x"), 0);
  int32_t value = 77;
  // Without a number the result is 0 and the caller's value stays, so a default put there
  // beforehand survives.
  EXPECT_EQ(lsListInt("port", &value, "port=x"), 0);
  EXPECT_EQ(value, 77);
  // A number too large for 32 bits is held at the largest value and still counts as found.
  EXPECT_EQ(lsListInt("port", &value, "port=99999999999"), 1);
  EXPECT_EQ(value, INT32_MAX);
  // The digits are read up to the first other character, so "-12x" gives -12.
  EXPECT_EQ(lsListInt("port", &value, "port=-12x"), 1);
  EXPECT_EQ(value, -12);
}

// Sets every key once, in its own section, with a comment line, quoted texts and carriage returns,
// none of which may end up in the values.
const char kFullFile[] =
    "; launch file\r\n"
    "[server]\r\n"
    "hostadd = game.example.net\r\n"
    "port = 2001\r\n"
    "infoadd = tickets.example.net\r\n"
    "infoport = 7021\r\n"
    "modeid = 3\r\n"
    "[user]\r\n"
    "name = \"Red Baron\"\r\n"
    "login = rb\r\n"
    "ticket = 123456\r\n"
    "persona = Ace\r\n"
    "srctag = SRC\r\n"
    "uuid = 42\r\n"
    "dspadvice = 1\r\n"
    "[game]\r\n"
    "sessionid = 9\r\n"
    "sessionname = \"Big Arena\"\r\n"
    "flags = 49\r\n";

// A launch file that can be read gives a mode even without flags, namely 16. A file that cannot be
// read, or a name that is empty, unclosed or too long, gives -1 and an empty record.
TEST(LaunchFile, ModesAndRecords) {
  ScratchDir scratch;
  writeFile("full.ini", kFullFile);
  writeFile("my launch.ini", "[game]\nflags=32\n");
  writeFile("noflags.ini", "[server]\nport=1\n[game]\nsessionid=2\n");
  writeFile("flags64.ini", "[game]\nflags = 64\n");
  writeFile("flags16.ini", "[game]\nflags = 16\n");
  writeFile("order.ini",
            "port = 5\n"                          // above the wanted section: counts
            "[server]\n[user]\nhostadd = late\n"  // after the section ended: not found
            "[Game]\nsessionid = 1\n"             // not a header; above [game]: counts
            "[game]\nflags = 48\n");
  // Two cuts meet here: the name line is longer than one read of 199 characters, and the part that
  // is read is still longer than the field, which keeps 51.
  writeFile("long.ini", "[server]\nhostadd = " + std::string(100, 'h') + "\n" +
                            "[user]\nname = \"" + std::string(300, 'n') + "\"\n[game]\nflags=48\n");
  // An unclosed quote runs to the end of the line, an empty pair of quotes leaves the login empty,
  // and a text without quotes ends at the first blank, so the persona is "Two".
  writeFile("quotes.ini", "[user]\nname = \"Red Baron\nlogin = \"\"\npersona = Two Words\n[game]\nflags=48\n");
  // Some platforms let a folder be opened like a file and fail only when it is read. Either way
  // the launch must give -1.
  std::filesystem::create_directory("folder.ini");
  runCases({
      {"every key", "-Ffull.ini", 48,
       {{"hostadd", "game.example.net"}, {"port", "2001"}, {"infoadd", "tickets.example.net"},
        {"infoport", "7021"}, {"modeid", "3"}, {"name", "Red Baron"}, {"login", "rb"}, {"ticket", "123456"},
        {"persona", "Ace"}, {"srctag", "SRC"}, {"uuid", "42"}, {"dspadvice", "1"}, {"sessionid", "9"},
        {"sessionname", "Big Arena"}, {"flags", "49"}}},
      {"a name with blanks in brackets", "x -F[my launch.ini] y", 32, {{"flags", "32"}}},
      {"no flags", "-Fnoflags.ini", 16, {{"port", "1"}, {"sessionid", "2"}}},
      {"flags 0x40", "-Fflags64.ini", 16, {{"flags", "64"}}},
      {"flags 0x10", "-Fflags16.ini", 16, {{"flags", "16"}}},
      {"section limits", "-Forder.ini", 48, {{"port", "5"}, {"sessionid", "1"}, {"flags", "48"}}},
      {"long values are cut", "-Flong.ini", 48,
       {{"hostadd", std::string(31, 'h')}, {"name", std::string(51, 'n')}, {"flags", "48"}}},
      {"quoted values", "-Fquotes.ini", 48, {{"name", "Red Baron"}, {"persona", "Two"}, {"flags", "48"}}},
      {"a missing file", "-Fmissing.ini", -1, {}},
      {"a folder", "-Ffolder.ini", -1, {}},
      {"no name", "-F", -1, {}},
      {"empty brackets", "-F[]", -1, {}},
      {"unclosed brackets", "-F[my launch.ini", -1, {}},
      {"a name too long", ("-F" + std::string(600, 'a')).c_str(), -1, {}},
  });
}

// Reading the file once for all keys gives the record that a lookup of
// each key on its own gives: repeated and ended sections, keys above any
// section, a key without a value before one with it, long lines read in
// pieces, carriage returns.
TEST(LaunchFile, OneReadGivesWhatEachKeyLookedUpAloneGives) {
  ScratchDir scratch;
  // In the fourth text the long line splits after 199 characters, which leaves 51 letters in front
  // of "port = 9". That piece does not begin with the key, and the plain "port = 3" follows it.
  const std::string kFiles[] = {
      kFullFile,
      "port = 5\n[server]\n[user]\nhostadd = late\n[Game]\nsessionid = 1\n[game]\nflags = 48\n",
      "[user]\nname =\nname = second\n[server]\nport = 1\n[user]\nlogin = again\n[game]\nflags = 32\n",
      "[server]\n" + std::string(250, 'x') + "port = 9\nport = 3\r\n[game]\r\nflags = 16\r\nsessionid=-7\n",
      "login = top\nflags = 48\n[user]\npersona = \"A B\"\n[user]\nsrctag = S\n",
  };
  for (const std::string& text : kFiles) {
    writeFile("f.ini", text);
    LaunchRecord once, each;
    // Both records are cleared whole because memcmp below also compares spare bytes and any
    // padding between fields.
    memset(&once, 0, sizeof once);
    memset(&each, 0, sizeof each);
    int mode = lsReadLaunchFile(&once, "-Ff.ini");
    char* bytes = (char*)&each;
    // Fills the second record from the key table. An entry with a size is a text field of that
    // many bytes at its offset; a size of 0 marks a 32-bit number.
    for (const LaunchKey& k : kLaunchKeys) {
      if (k.size) {
        // The text lookup returns a length, and 0 for a key that is absent, so only a negative
        // result means that the file could not be read.
        ASSERT_GE(lsLaunchFileString(k.section, k.key, bytes + k.offset, k.size, "f.ini"), 0);
      } else {
        int32_t value;
        // The number is copied out and back so that a missing key leaves the field as it was.
        // memcpy avoids reading the record's bytes through a pointer of another type.
        memcpy(&value, bytes + k.offset, sizeof value);
        if (k.offset == offsetof(LaunchRecord, flags)) value = 0;
        ASSERT_EQ(lsLaunchFileInt(k.section, k.key, &value, "f.ini"), 0);
        memcpy(bytes + k.offset, &value, sizeof value);
      }
    }
    EXPECT_EQ(memcmp(&once, &each, sizeof once), 0) << text;
    // The mode of the single read must also follow from the flags found by the separate lookups.
    EXPECT_EQ(mode, lsModeOfFlags(each.flags)) << text;
  }
}

TEST(LaunchFile, Lookups) {
  ScratchDir scratch;
  writeFile("f.ini", "[server]\nport = 17\nhostadd = abcdefghij\n");
  char out[6] = "zzzzz";
  // A buffer of 6 keeps five characters and the terminator. A missing key gives 0, and a missing
  // file gives -1.
  EXPECT_EQ(lsLaunchFileString("server", "hostadd", out, sizeof out, "f.ini"), 5);
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(lsLaunchFileString("server", "name", out, sizeof out, "f.ini"), 0);
  EXPECT_EQ(lsLaunchFileString("server", "name", out, sizeof out, "none.ini"), -1);
  int32_t value = 3;
  // Unlike lsListInt, this returns 0 whether or not the key is there. Only the unchanged value,
  // still 3, shows that modeid was missing.
  EXPECT_EQ(lsLaunchFileInt("server", "modeid", &value, "f.ini"), 0);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(lsLaunchFileInt("server", "port", &value, "f.ini"), 0);
  EXPECT_EQ(value, 17);
  EXPECT_EQ(lsLaunchFileInt("server", "port", &value, "none.ini"), -1);
  // Lines are read in pieces of 199 characters: the rest of a long line is a line of its own.
  writeFile("g.ini", std::string(199, ';') + "port = 8\n[server]\n");
  // The port now stands on a line of its own above [server], and keys above the wanted section
  // count, so 8 is found.
  EXPECT_EQ(lsLaunchFileInt("server", "port", &value, "g.ini"), 0);
  EXPECT_EQ(value, 8);
}

// ---- The communications kernel's answer ----

// A length byte and the text: the kernel's answer to the launch request.
void answer(TestKernel& kernel, const std::string& text) {
  // The length has to fit one byte. The longest answer used here is 2 + 60 + 3 + 60 = 125
  // characters.
  std::string bytes = std::string(1, (char)text.size()) + text;
  // The size is passed along with the data, so a zero byte inside the answer is sent too.
  kernel.push((const unsigned char*)bytes.data(), (int)bytes.size());
}

uint32_t gFakeNow;
// Every reading moves the time on by 4000, so four readings after the first add 16 seconds and a
// wait of 15 seconds ends without real waiting.
uint32_t fastClock() { return gFakeNow += 4000; }

// Runs the launch query against the test kernel. Each test begins with the library bound but the
// network layer closed, so a test that needs an open layer calls ntInit itself.
class KernelLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kernel.load());
    ntSetKernelFolder(TV_TEST_KERNEL_DIR);
    // Bind the kernel once, as an earlier connection would, so that what the
    // test pushes before the query is signalled.
    ASSERT_EQ(ntInit(4, 256), 0);
    ConnectParams params = {CONNECT_KERNEL, nullptr, nullptr, nullptr};
    kernel.reset(0);
    int c = ntConnect(nullptr, 0, &params);
    ASSERT_GT(c, 0);
    ntClose(c);
    ntShutdown();
    // Sets the test kernel back once more, so that nothing from the binding connection is mistaken
    // for part of the query.
    kernel.reset(0);
  }
  // The clock and the folder belong to the whole process, so they are put back for the tests that
  // follow.
  void TearDown() override {
    pfSetTimeSource(nullptr);
    ntSetKernelFolder(nullptr);
  }
  TestKernel kernel;
};

// The answer's tokens are the uuid, the info address, its port and the persona. The login is made
// from the uuid, as in a partner list. Letters after the launch word are accepted here, unlike
// after OSQRN.
TEST_F(KernelLaunch, TheAnswerFillsTheRecord) {
  answer(kernel, "4242,tickets.example.net,7021,Ace");
  LaunchRecord r;
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDNx"), 48);
  checkRecord(r,
              {{"uuid", "4242"}, {"login", "lg4242"}, {"infoadd", "tickets.example.net"}, {"infoport", "7021"},
               {"persona", "Ace"}, {"flags", "48"}, {"srctag", "ZEDN"}},
              "kernel");
  // The single letter is the whole request, and it is sent once.
  EXPECT_EQ(kernel.sentText(), "h");
  EXPECT_EQ(gConnections.table, nullptr);  // the network layer was opened for the query only
}

// The first three tokens are required and the persona may be left out. The case with a zero byte
// gives the string its length of 9, since a plain literal would already end at the A.
TEST_F(KernelLaunch, AnswerCases) {
  struct {
    const char* label;
    std::string answer;
    int mode;
    std::vector<Expect> fields;
  } cases[] = {
      {"no persona", "7,i,8", 48,
       {{"uuid", "7"}, {"login", "lg7"}, {"infoadd", "i"}, {"infoport", "8"}, {"flags", "48"}, {"srctag", "ZEDN"}}},
      {"long texts are cut", "7," + std::string(60, 'i') + ",8," + std::string(60, 'p'), 48,
       {{"uuid", "7"}, {"login", "lg7"}, {"infoadd", std::string(31, 'i')}, {"infoport", "8"},
        {"persona", std::string(31, 'p')}, {"flags", "48"}, {"srctag", "ZEDN"}}},
      {"a zero byte ends the text", std::string("7,i,8,A\0B", 9), 48,
       {{"uuid", "7"}, {"login", "lg7"}, {"infoadd", "i"}, {"infoport", "8"}, {"persona", "A"},
        {"flags", "48"}, {"srctag", "ZEDN"}}},
      {"a missing token", "7,i", -1, {}},
      {"an empty answer", "", -1, {}},
  };
  for (const auto& c : cases) {
    kernel.reset(0);
    answer(kernel, c.answer);
    ASSERT_EQ(ntInit(4, 256), 0);  // a network layer that is already open stays open
    LaunchRecord r;
    EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDN"), c.mode) << c.label;
    checkRecord(r, c.fields, c.label);
    // The query closes its own connection but leaves alone the layer that the test had opened, so
    // the table is still there.
    EXPECT_EQ(gConnections.pollCount, 0) << c.label;
    EXPECT_NE(gConnections.table, nullptr) << c.label;
    ntShutdown();
  }
}

// Three places where the query can fail: at initialise, on sending and while waiting. Each gives
// -1, and the kernel is reset in between so that one failure does not cause the next.
TEST_F(KernelLaunch, FailuresOfTheKernel) {
  LaunchRecord r;
  kernel.reset(-1);  // initialise refused
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDN"), -1);
  // A refused initialise must stop the query before the request goes out.
  EXPECT_EQ(kernel.sentText(), "");
  kernel.reset(0);
  kernel.breakLink();  // the send fails
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDN"), -1);
  kernel.reset(0);
  // Starts the fake clock from a known value before the parser takes its first reading.
  gFakeNow = 0;
  pfSetTimeSource(fastClock);  // no answer: the wait gives up after 15 seconds
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDN"), -1);
  // The request did go out, so the failure came from the wait and not from the send.
  EXPECT_EQ(kernel.sentText(), "h");
}

// When the service key holds "path", the library is looked for in the "system" folder below it,
// whereas "dllpath" names the library folder itself.
TEST_F(KernelLaunch, TheFolderComesFromTheServiceKey) {
  if (getenv("TV_KERNEL_FOLDER")) GTEST_SKIP() << "TV_KERNEL_FOLDER is set";
  ScratchDir scratch;
  // The registry file is given by its full path inside the scratch folder, so the key is written
  // there and not to the user's own registry.
  pfRegSetFile((scratch.path() / "registry").c_str());
  // The link makes the test library appear under "system" without copying it.
  std::filesystem::create_directory_symlink(TV_TEST_KERNEL_DIR, scratch.path() / "system");
  PfKey key;
  ASSERT_EQ(pfRegCreateKey(HKEY_CURRENT_USER,
                           "Software\\O-Strel\\OSOnline\\00178260-23E5-11d3-9D0D-00104B6FA679", &key, nullptr),
            PF_REG_OK);
  std::string folder = scratch.path().string();
  // The extra byte is the terminating zero, which size() does not count.
  ASSERT_EQ(pfRegSetValue(key, "path", REG_SZ, folder.c_str(), (uint32_t)folder.size() + 1), PF_REG_OK);
  pfRegCloseKey(key);
  // Removes the folder set by the fixture, which would otherwise be used ahead of the registry.
  ntSetKernelFolder(nullptr);
  answer(kernel, "1,i,2");
  LaunchRecord r;
  EXPECT_EQ(lsParseLaunchParameters(&r, "OSZEDN"), 48);
  char bound[256];
  // The mode alone would not prove the lookup, because the library is already bound by the
  // fixture. Asking for the folder directly does.
  ASSERT_EQ(ntKernelFolder(bound, sizeof bound), 0);
  EXPECT_EQ(std::string(bound), folder + "/system");
  pfRegSetFile(nullptr);
}

}  // namespace
