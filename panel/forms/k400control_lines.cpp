// K400Control: the two line procedures, one command line out and one reply line in.
#include <QByteArray>
#include <QString>
#include <string>

#include "k400control.h"
#include "line_framing.h"
#include "reply_text.h"

std::int16_t K400Control::SendCommand(QString sCommand) {
  const QByteArray bytes = sCommand.toLocal8Bit();
  return line_framing::SendLine(
      std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool K400Control::ReceiveReply(QString& sReply) {
  std::string bytes;
  const bool whole = line_framing::ReceiveLine(bytes);
  sReply = forms::ReplyText(bytes);
  return whole;
}

exchange::Send K400Control::LineSender() {
  return [this](const std::string& line) {
    const QString sCommand =
        QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
    return SendCommand(sCommand) != 0;
  };
}

exchange::Receive K400Control::LineReceiver() {
  return [this](std::string& reply) {
    QString sReply;
    const bool whole = ReceiveReply(sReply);
    reply = sReply.toLocal8Bit().toStdString();
    return whole;
  };
}
