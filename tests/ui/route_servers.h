// Route-test servers on loopback for the Network page's tests: one per route
// on 127.0.0.1, .2 and .3, all on one port the system chose. They run on the
// test's own thread: service() accepts, reads and answers, and is called from
// the headless queue's idle turns, so an answer's delay is counted on the
// test clock. Each answers in its way: an echo after a delay, silence, or
// forged answers (to its own pings, and copies of the others' pings sent
// back on its own connections before their servers answer).
#pragma once
#include "platform/os/pf_socket.h"

#include <cstdint>
#include <string>
#include <vector>

enum class RouteAnswer { Echo, Silent, Forge };

struct RouteServer {
  RouteAnswer answer = RouteAnswer::Echo;
  uint32_t delayMs = 0;  // of the echo, on the test clock
  uint32_t jitterMs = 0;  // added to every other echo's delay
  int listener = -1;
  std::vector<int> clients;  // open connections; -1 once closed
  int32_t accepted = 0, closed = 0;
  int32_t pings = 0;  // whole cnPING_DATA frames received
  std::string pending;  // received bytes not yet a whole frame
  struct Reply {
    int client;
    uint32_t due;
    std::string bytes;
  };
  std::vector<Reply> replies;
  int32_t openClients() const {
    int32_t n = 0;
    for (int c : clients) n += c >= 0;
    return n;
  }
};

// A cnPING_DATA frame {time, route}.
inline std::string pingFrame(uint32_t time, int32_t route) {
  const uint8_t body[] = {29, 2, (uint8_t)(time >> 24), (uint8_t)(time >> 16), (uint8_t)(time >> 8), (uint8_t)time,
                          (uint8_t)((uint32_t)route >> 8), (uint8_t)route};
  uint8_t sum = 0;
  for (uint8_t b : body) sum = (uint8_t)(sum + b);
  std::string frame = {'\x02', '\x00', (char)sizeof body};
  frame.append((const char*)body, sizeof body);
  frame.push_back((char)sum);
  return frame;
}

class RouteServers {
 public:
  RouteServer route[3];
  int32_t port = 0;

  // 1 when the three listen on one port.
  int open() {
    for (int attempt = 0; attempt < 10; attempt++) {
      close();
      bool ok = true;
      for (int i = 0; i < 3 && ok; i++) {
        uint32_t address = 0;
        std::string dotted = host(i);
        pfParseIPv4(dotted.c_str(), &address);
        route[i].listener = pfTcpSocket();
        ok = route[i].listener >= 0 && pfTcpListen(route[i].listener, address, port, 8) == 0;
        if (ok && i == 0) port = pfSocketLocalPort(route[0].listener);
      }
      if (ok) return 1;
    }
    return 0;
  }
  void close() {
    for (RouteServer& s : route) {
      pfSocketClose(s.listener);
      s.listener = -1;
      for (int& c : s.clients) pfSocketClose(c), c = -1;
    }
    port = 0;
  }
  ~RouteServers() { close(); }
  static std::string host(int i) { return "127.0.0." + std::to_string(i + 1); }

  void service(uint32_t now) {
    for (int i = 0; i < 3; i++) serviceOne(i, now);
  }

 private:
  static bool readable(int fd) {
    PfWaitItem item{fd, 0, 0};
    return pfWaitReadable(&item, 1, 0) > 0 && (item.readable || item.error);
  }
  void serviceOne(int index, uint32_t now) {
    RouteServer& s = route[index];
    while (s.listener >= 0 && readable(s.listener)) {
      int c = pfTcpAccept(s.listener);
      if (c < 0) break;
      s.clients.push_back(c);
      s.accepted++;
    }
    for (int& c : s.clients) {
      while (c >= 0 && readable(c)) {
        uint8_t buffer[512];
        int32_t n = pfSocketRecv(c, buffer, sizeof buffer);
        if (n == PF_SOCKET_WOULD_BLOCK) break;
        if (n <= 0) {
          pfSocketClose(c);
          c = -1;
          s.closed++;
          break;
        }
        s.pending.append((const char*)buffer, (size_t)n);
        while (s.pending.size() >= 12) {  // a cnPING_DATA frame is 12 bytes
          std::string frame = s.pending.substr(0, 12);
          s.pending.erase(0, 12);
          s.pings++;
          answer(s, index, c, frame, now);
        }
      }
    }
    for (size_t r = 0; r < s.replies.size();) {
      if ((int32_t)(now - s.replies[r].due) < 0) {
        r++;
        continue;
      }
      for (int c : s.clients)
        if (c == s.replies[r].client) pfSocketSend(c, (const uint8_t*)s.replies[r].bytes.data(), (int32_t)s.replies[r].bytes.size());
      s.replies.erase(s.replies.begin() + (long)r);
    }
  }
  void answer(RouteServer& s, int index, int client, const std::string& frame, uint32_t now) {
    // A forging server knows every ping the others get, and answers it at
    // once on its own connections, as if it were theirs.
    for (RouteServer& forger : route)
      if (&forger != &s && forger.answer == RouteAnswer::Forge)
        for (int c : forger.clients)
          if (c >= 0) forger.replies.push_back({c, now, frame});
    const uint8_t* b = (const uint8_t*)frame.data();
    uint32_t time = (uint32_t)b[5] << 24 | (uint32_t)b[6] << 16 | (uint32_t)b[7] << 8 | b[8];
    switch (s.answer) {
      case RouteAnswer::Echo:
        s.replies.push_back({client, now + s.delayMs + (s.pings % 2 ? s.jitterMs : 0), frame});
        break;
      case RouteAnswer::Silent:
        break;
      case RouteAnswer::Forge:
        // Another route's index with the right time, and its own index with
        // a time it was never sent.
        s.replies.push_back({client, now, pingFrame(time, (index + 2) % 3)});
        s.replies.push_back({client, now, pingFrame(time + 1, index)});
        s.replies.push_back({client, now, pingFrame(time, 7)});
        break;
    }
  }
};
