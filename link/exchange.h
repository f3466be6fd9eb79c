// The two halves of an exchange with the controller, as the procedures that decide what
// to send and what a reply means are handed them: the window passes its line procedures,
// a test anything that behaves alike.
#ifndef PANEL_LINK_EXCHANGE_H
#define PANEL_LINK_EXCHANGE_H

#include <functional>
#include <string>

namespace exchange {

// Sends one command line (without its carriage return); true when it went out.
using Send = std::function<bool(const std::string& line)>;
// Reads one reply line into `reply`; true when a whole line ended by its carriage return
// arrived.
using Receive = std::function<bool(std::string& reply)>;

}  // namespace exchange

#endif
