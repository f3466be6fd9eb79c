// K400Control: the two line procedures, one command line out and one reply line in.
#include <QString>
#include <string>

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

exchange::Send K400Control::LineSender() {
  return [this](const std::string& line) { return SendCommand(forms::LocalText(line)) != 0; };
}

exchange::Receive K400Control::LineReceiver() {
  return [this](std::string& reply) {
    QString sReply;
    const bool whole = ReceiveReply(sReply);
    reply = forms::LocalBytes(sReply);
    return whole;
  };
}
