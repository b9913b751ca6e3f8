// The Score page: asks the server for scores, rankings, medals and handle
// lookups. The text answers come back as radio lines in the console; the
// medal answers fill the front-end record and show here, one button per
// medal and a line per award.
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/chat.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

// Sends the player's queries about scores, rankings, medals and names, and shows the medal answers
// on the page. The table kQueries drives it: choose shows the controls a query needs, and run
// builds and sends its command or the medals request. Answers to the medals request arrive later
// as notifications, after the front-end record has been filled, and pilotMedals or newMedals then
// lays them out. gScore keeps the chosen query, the medal behind each button and whether a notice
// is showing, which stops activation from asking for the player's own score.
enum {
  IDC_QUERY = 1040, IDC_HANDLE = 1038, IDC_SCORE = 1020, IDC_SQUAD_SCORE = 1263, IDC_MEDALS = 1045,
  IDC_NAME = 3032, IDC_LOOKUP = 3031, IDC_LABEL = 3050, IDC_RESULTS = 3051, IDC_HEADER = 3030,
  IDC_FIRST_LINE = 3033, IDC_FIRST_MEDAL = 4000,
};
// Buttons and lines are reached by adding an index to their first id, so the dialog must number
// them without gaps: 4000 to 4005 for the medals, 3033 to 3040 for the lines.
enum { MEDAL_BUTTONS = 6, AWARD_LINES = 8, HANDLE_MOST = 9, NAME_MOST = 21, LINE = 160 };
enum {
  STR_RANK = 54, STR_NO_MEDALS = 55, STR_ONE_AWARD = 56, STR_AWARDS = 57, STR_MEDALS_BELOW = 58,
};
enum Shows { SHOWS_HANDLE, SHOWS_LIST, SHOWS_NAME };

// One entry of the query menu. A list query has button 0, because it runs as soon as it is chosen;
// a command containing %s takes the text of the handle or name field.
struct Query {
  int32_t action;
  uint16_t string;  // the menu's text
  Shows shows;
  int32_t button;   // of a handle query
  uint16_t label;
  const char* command;  // null: the medals request
};
// The menu is filled in this order and its index is used directly as an index into this table, so
// the two must stay in step. The first entry is the one shown when the page opens.
constexpr Query kQueries[] = {
    {100, 1, SHOWS_HANDLE, IDC_SCORE, 40, ".score %s"},   {200, 2, SHOWS_HANDLE, IDC_SQUAD_SCORE, 39, ".sqscore %s"},
    {300, 3, SHOWS_HANDLE, IDC_MEDALS, 40, nullptr},      {400, 30, SHOWS_LIST, 0, 41, ".rank"},
    {500, 31, SHOWS_LIST, 0, 42, ".bufrank"},             {600, 28, SHOWS_LIST, 0, 43, ".sqrank"},
    {700, 29, SHOWS_LIST, 0, 44, ".bsqrank"},             {800, 6, SHOWS_LIST, 0, 43, ".medal"},
    {900, 32, SHOWS_LIST, 0, 43, ".bmedal"},              {1000, 27, SHOWS_NAME, IDC_LOOKUP, 45, ".han %s"},
};
// Indexed by medal number; medalName answers a plain "Medal" for a number outside the table.
constexpr const char* kMedalNames[MEDAL_BUTTONS] = {"Grand Star",       "Grand Cross",      "Order of the Falcon",
                                                    "Silver Star",      "Air Combat Cross", "Air Combat Medal"};
// The wording of an award by its reason code 1..8.
constexpr uint16_t kReasonStrings[9] = {0, 47, 48, 49, 46, 50, 51, 52, 53};

struct ScorePage {
  const Query* query;
  int32_t active;
  int32_t notice;                     // a medal notice is showing
  int32_t buttonMedal[MEDAL_BUTTONS];  // the medal each button shows, -1 none
  char handle[GAME_ID_LENGTH + 2];
};
ScorePage gScore;

const char* medalName(int32_t medal) { return medal >= 0 && medal < MEDAL_BUTTONS ? kMedalNames[medal] : "Medal"; }

// Fills a format of the dialog library: each %s takes the next of texts, %d
// the value, %% a percent sign; any other directive is copied as it is, so
// no text of the library is ever handed to printf.
void fillFormat(const char* format, const char* const* texts, int32_t textCount, int32_t value, char* out,
                size_t size) {
  // n counts the characters written and stays below size - 1 while copying, which leaves room for
  // the terminator; size must be at least 1. Too long a result is cut. For example "%s, %s: %d%%"
  // with "Silver Star", "03/07/99" and 5 gives "Silver Star, 03/07/99: 5%".
  size_t n = 0;
  int32_t next = 0;
  auto put = [&](const char* s) {
    while (*s && n + 1 < size) out[n++] = *s++;
  };
  for (const char* p = format; *p && n + 1 < size; p++) {
    if (p[0] == '%' && p[1] == 's') {
      // A format with more %s than texts gets empty strings for the rest instead of reading past
      // the array.
      put(next < textCount ? texts[next] : "");
      // This step passes the letter of the directive; the loop's own step follows.
      next++, p++;
    } else if (p[0] == '%' && p[1] == 'd') {
      char number[16];
      snprintf(number, sizeof number, "%d", value);
      put(number);
      p++;
    } else if (p[0] == '%' && p[1] == '%') {
      out[n++] = '%';
      p++;
    } else {
      out[n++] = *p;
    }
  }
  out[n] = 0;
}

void formatString(uint16_t id, const char* text, char* out, size_t size) {
  char format[LINE];
  feString(id, format, sizeof format);
  fillFormat(format, &text, 1, 0, out, size);
}

// The line of one award; previous holds the line before it, which an
// unknown reason repeats.
void awardLine(const FeMedal& e, char* line, size_t size) {
  // Also keeps the index into kReasonStrings within 1..8. Callers start with an empty line, so an
  // unknown reason in the first entry gives an empty line.
  if (e.reason < 1 || e.reason > 8) return;
  int32_t year, month, day;
  pfLocalDate(e.time, &year, &month, &day);
  char date[16], format[LINE];
  // Month, day and two-digit year: 7 March 1999 becomes 03/07/99.
  snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year % 100);
  feString(kReasonStrings[e.reason], format, sizeof format);
  const char* texts[2] = {medalName(e.medal), date};
  fillFormat(format, texts, 2, e.value, line, size);
}

// The count is brought into 0..FE_MAX_MEDALS, so loops that use this function stay inside the
// record's array.
int32_t entries() {
  const FeMedalRecord& m = gFrontEnd.medals;
  return m.count < 0 ? 0 : m.count > FE_MAX_MEDALS ? FE_MAX_MEDALS : m.count;
}

// Hides the medal buttons and texts, then gives each distinct medal a
// button, counting back from the last entry.
void setUpMedalButtons(PfWindow page) {
  // Both answers lay the page out from this blank state, so nothing of an earlier answer remains.
  // Entries with medals 2, 5, 2 give button 0 medal 2 and button 1 medal 5; the first entry is a
  // repeat and is skipped.
  for (int32_t b = 0; b < MEDAL_BUTTONS; b++) {
    gScore.buttonMedal[b] = -1;
    suShow(page, IDC_FIRST_MEDAL + b, 0);
  }
  suShow(page, IDC_HEADER, 0);
  for (int32_t l = 0; l < AWARD_LINES; l++) suShow(page, IDC_FIRST_LINE + l, 0);
  int32_t used = 0;
  for (int32_t i = entries() - 1; i >= 0 && used < MEDAL_BUTTONS; i--) {
    int32_t medal = gFrontEnd.medals.entries[i].medal;
    int seen = 0;
    for (int32_t b = 0; b < used; b++) seen |= gScore.buttonMedal[b] == medal;
    if (seen) continue;
    gScore.buttonMedal[used] = medal;
    pfSetDlgItemText(page, IDC_FIRST_MEDAL + used, medalName(medal));
    suShow(page, IDC_FIRST_MEDAL + used, 1);
    used++;
  }
}

// Showing is part of setting, because setUpMedalButtons has hidden these controls.
void setText(PfWindow page, int32_t id, const char* text) {
  pfSetDlgItemText(page, id, text);
  suShow(page, id, 1);
}

void pilotMedals(PfWindow page) {
  setUpMedalButtons(page);
  char text[LINE];
  // Only the rank and a hint appear at first; the awards themselves wait for a click on a medal
  // button. Without entries the header says so instead.
  if (entries() > 0) {
    formatString(STR_RANK, gFrontEnd.medals.rank, text, sizeof text);
    setText(page, IDC_HEADER, text);
    feString(STR_MEDALS_BELOW, text, sizeof text);
    setText(page, IDC_FIRST_LINE, text);
  } else {
    feString(STR_NO_MEDALS, text, sizeof text);
    setText(page, IDC_HEADER, text);
  }
}

void newMedals(PfWindow page) {
  setUpMedalButtons(page);
  char text[LINE];
  feString(entries() == 1 ? STR_ONE_AWARD : STR_AWARDS, text, sizeof text);
  setText(page, IDC_HEADER, text);
  // Declared outside the loop because awardLine may leave it unchanged, and the line before must
  // then still be there.
  char line[LINE] = "";
  for (int32_t i = 0; i < entries() && i < AWARD_LINES; i++) {
    awardLine(gFrontEnd.medals.entries[i], line, sizeof line);
    setText(page, IDC_FIRST_LINE + i, line);
  }
  // The next activation sees this and leaves the awards on the page; leaving the page clears it.
  gScore.notice = 1;
}

// A medal button: the rank and every award of that medal.
void showMedal(PfWindow page, int32_t button) {
  // A button without a medal holds -1 and does nothing.
  int32_t medal = gScore.buttonMedal[button];
  if (medal < 0) return;
  char text[LINE * 4], line[LINE] = "";
  snprintf(text, sizeof text, "Rank:  %.31s\n", gFrontEnd.medals.rank);
  for (int32_t i = 0; i < entries(); i++) {
    const FeMedal& e = gFrontEnd.medals.entries[i];
    // Formatted before the medal is compared, so that an unknown reason repeats the entry directly
    // before it, just as in newMedals.
    awardLine(e, line, sizeof line);
    if (e.medal != medal) continue;
    size_t used = strlen(text);
    // Appends at the current end. The text is terminated after each call, so the remaining size is
    // at least 1, and lines that no longer fit are cut.
    snprintf(text + used, sizeof text - used, "%s\n", line);
  }
  setText(page, IDC_HEADER, text);
}

void run(PfWindow page, const Query* q) {
  // Sized for the longer of the two limits, so one buffer serves handles and names.
  char text[NAME_MOST + 1];
  if (q->shows == SHOWS_LIST) {
    cmSubmitLine(q->command);
  } else if (q->shows == SHOWS_NAME) {
    feEditText(page, IDC_NAME, text, NAME_MOST);
    feSubmitText(q->command, text);
  } else {
    feEditText(page, IDC_HANDLE, text, HANDLE_MOST);
    if (q->command) feSubmitText(q->command, text);
    else send_pcREQUEST_PILOT_MEDALS(gGameConnection, giTextToId(text));
  }
}

void choose(PfWindow page, const Query* q, int runNow) {
  gScore.query = q;
  static constexpr int32_t kHandleButtons[] = {IDC_SCORE, IDC_SQUAD_SCORE, IDC_MEDALS, IDC_LOOKUP};
  // At most one button matches; for a list query, whose button is 0, none does and they are
  // hidden.
  for (int32_t id : kHandleButtons) suShow(page, id, id == q->button);
  suShow(page, IDC_HANDLE, q->shows == SHOWS_HANDLE);
  suShow(page, IDC_NAME, q->shows == SHOWS_NAME);
  suShow(page, IDC_RESULTS, q->shows == SHOWS_LIST);
  char label[LINE];
  feString(q->label, label, sizeof label);
  pfSetDlgItemText(page, IDC_LABEL, label);
  for (int32_t i = 0; i < (int32_t)(sizeof kQueries / sizeof kQueries[0]); i++)
    if (&kQueries[i] == q) pfSendDlgItemMessage(page, IDC_QUERY, CB_SETCURSEL, (PfWParam)i, 0);
  // A name query waits for its button or Enter. With runNow set, a list query runs at once and a
  // handle query only if a handle has been entered.
  if (!runNow || q->shows == SHOWS_NAME) return;
  char handle[HANDLE_MOST + 1];
  feEditText(page, IDC_HANDLE, handle, HANDLE_MOST);
  if (q->shows == SHOWS_LIST || handle[0]) run(page, q);
}

void open(PfWindow page) {
  gScore = ScorePage{};
  // Zero would mean medal 0, so the cleared buttons have to be set to -1.
  for (int32_t& b : gScore.buttonMedal) b = -1;
  feOwnHandle(gScore.handle);
  pfSendDlgItemMessage(page, IDC_HANDLE, EM_LIMITTEXT, GAME_ID_LENGTH, 0);
  pfSendDlgItemMessage(page, IDC_NAME, EM_LIMITTEXT, NAME_MOST, 0);
  pfSendDlgItemMessage(page, IDC_QUERY, CB_RESETCONTENT, 0, 0);
  for (const Query& q : kQueries) {
    char text[64];
    feString(q.string, text, sizeof text);
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_QUERY, CB_ADDSTRING, 0, (PfLParam)text);
    if (item >= 0) pfSendDlgItemMessage(page, IDC_QUERY, CB_SETITEMDATA, (PfWParam)item, q.action);
  }
  setUpMedalButtons(page);
  // Comes after the menu is filled, because choose selects the query's item in it.
  choose(page, &kQueries[0], 0);
}

int apply(PfWindow) { return PSNRET_NOERROR; }

void control(PfWindow page, int32_t id, int32_t code) {
  if (id == IDC_QUERY && code == CBN_SELCHANGE) {
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_QUERY, CB_GETCURSEL, 0, 0);
    // The range check also drops the negative index of an empty selection.
    if (item >= 0 && item < (int32_t)(sizeof kQueries / sizeof kQueries[0])) choose(page, &kQueries[item], 1);
    return;
  }
  if (code != BN_CLICKED) return;
  for (const Query& q : kQueries)
    if (q.button && q.button == id) run(page, &q);
  // The offset from the first id is the button's index: 4003 is button 3.
  if (id >= IDC_FIRST_MEDAL && id < (int32_t)IDC_FIRST_MEDAL + (int32_t)MEDAL_BUTTONS) showMedal(page, id - IDC_FIRST_MEDAL);
}

int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult*) {
  // IDOK without a control in lParam is the Enter key. It repeats the chosen handle or name query,
  // while a list query is left alone.
  if (message == WM_COMMAND && !lParam && (wParam & 0xFFFF) == IDOK) {
    if (gScore.query && gScore.query->shows != SHOWS_LIST) run(page, gScore.query);
    return 1;
  }
  if (message != WM_NOTIFY) return 0;
  switch (feNotifyCode(lParam)) {
    case PSN_SETACTIVE:
      gScore.active = 1;
      // Online, and with no notice to preserve, the page returns to the player's own handle and
      // first query. choose is told not to run it, since the score is requested right below with
      // the stored handle.
      if (gNetworkActive && !gScore.notice) {
        pfSetDlgItemText(page, IDC_HANDLE, gScore.handle);
        choose(page, &kQueries[0], 0);
        feSubmitText(".score %s", gScore.handle);
      }
      return 1;
    case PSN_KILLACTIVE:
      gScore.active = 0;
      // Once the notice has been seen and the page left, the next visit asks for the score again.
      gScore.notice = 0;
      return 1;
    case FE_NOTE_PILOT_MEDALS:
      pilotMedals(page);
      return 1;
    case FE_NOTE_NEW_MEDALS:
      newMedals(page);
      return 1;
    default:
      return 0;
  }
}

// There is no close function, as the page holds nothing that must be released.
const SetupPageOps kOps = {open, apply, control, nullptr, other};

}  // namespace

PfResult feScorePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
