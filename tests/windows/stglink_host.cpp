// stglink_host.exe: a host of the controller in a process of its own, for tests that need
// two at once. Binds STGLINK.DLL beside it, opens the controller and prints "open" (or
// "cannot open") as its ready line; then, for each line on its standard input, sends the
// line and prints "reply TEXT" (the reply without its carriage return) or "failed" when a
// read fails first. The line "reopen" closes the pipes, finds the controller and opens them
// again, and prints "open" or "cannot open". At the end of its input it closes the pipes.
// It takes --stop-on-eof, as every program the tests start does, and needs nothing else.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "line_exchange.h"
#include "stglink_library.h"

namespace {

void Say(const std::string& text) {
  std::cout << text << std::endl;  // flushed: the test waits for each line
}

bool OpenController(const wine_test::StglinkLibrary& library) {
  return library.init() == 1 && library.open() == 1;
}

}  // namespace

int main() {
  wine_test::StglinkLibrary library;
  std::string error;
  if (!wine_test::LoadStglink(library, error)) {
    std::fprintf(stderr, "stglink_host: %s\n", error.c_str());
    return 1;
  }
  Say(OpenController(library) ? "open" : "cannot open");
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "reopen") {
      library.close();
      Say(OpenController(library) ? "open" : "cannot open");
      continue;
    }
    const std::string reply = wine_test::Ask(library, line);
    const std::size_t end = reply.find('\r');
    Say(end == std::string::npos ? "failed" : "reply " + reply.substr(0, end));
  }
  library.close();
  return 0;
}
