// K400Control: the two line procedures, one command line out and one reply line in, and
// the same two as the link's decisions take them, on the line's bytes.
#include <QString>
#include <string>
#include <utility>

#include "k400control.h"
#include "line_framing.h"
#include "local_text.h"
#include "reply_text.h"

std::int16_t K400Control::SendCommand(QString sCommand) {
  return line_framing::SendLine(forms::LocalBytes(sCommand));
}

bool K400Control::ReceiveReply(QString& sReply) {
  std::string bytes;
  const bool whole = line_framing::ReceiveLine(bytes);
  sReply = forms::ReplyText(bytes);
  return whole;
}

// A decision's line goes out as SendCommand sends its text, and a decision reads a reply
// as the bytes of the text that ReceiveReply gives; neither is made into text on the way.
exchange::Send K400Control::LineSender() {
  return [](const std::string& line) {
    return line_framing::SendLine(forms::LocalTextBytes(line)) != 0;
  };
}

exchange::Receive K400Control::LineReceiver() {
  return [](std::string& reply) {
    const bool whole = line_framing::ReceiveLine(reply);
    reply = forms::ReplyTextBytes(std::move(reply));
    return whole;
  };
}
