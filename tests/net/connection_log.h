// Callbacks for connection tests that record every event they see.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/connection.h"

// Keeps one process-wide list of callback events, in the order they came, and answers questions
// about it by scanning. record serves as all three callbacks of a connection, so the event number
// tells them apart. The list and the refusal flags are static and outlive a test, so clear has to
// run before the next one starts.
struct LoggedEvent {
  int connection;
  int event;
  std::string bytes;
};

struct ConnectionLog {
  static std::vector<LoggedEvent>& events() {
    static std::vector<LoggedEvent> log;
    return log;
  }
  // The on-data result for each connection (0 by default).
  static int& refuseData(int connection) {
    static int refuse[512];
    return refuse[connection];
  }
  static void clear() {
    events().clear();
    for (int i = 0; i < 512; i++) refuseData(i) = 0;
  }
  static int record(int connection, const uint8_t* bytes, int32_t count, int event) {
    // The bytes are copied, so an entry outlives the caller's buffer; a null pointer gives an
    // empty string whatever count says.
    events().push_back({connection, event, std::string((const char*)bytes, bytes ? (size_t)count : 0)});
    return event == CONNECTION_DATA ? refuseData(connection) : 0;
  }
  static int count(int connection, int event) {
    int n = 0;
    for (const LoggedEvent& e : events()) n += e.connection == connection && e.event == event;
    return n;
  }
  static std::string received(int connection) {
    std::string all;
    for (const LoggedEvent& e : events())
      if (e.connection == connection && e.event == CONNECTION_DATA) all += e.bytes;
    return all;
  }
};

inline const ConnectParams kLoggedTcp = {CONNECT_TCP, ConnectionLog::record, ConnectionLog::record,
                                         ConnectionLog::record};
