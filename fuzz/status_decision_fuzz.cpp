// The status decision and the position reading of one refresh (DecideStatus, then
// ReadPosition) against exchanges scripted by the input:
//   byte 0           the axis: 1 + byte % 6
//   then exchanges   a flags byte (bit 0: the send fails, bit 1: the receive fails), a
//                    length byte and that many reply bytes
// An exchange the input does not reach sends and finds no reply.
//
// Properties, against the status table written out as its conditions:
// - the queries go out in the order SB3, SB1, SB2, each addressed "Axis" + axis, and only
//   while the replies before leave the state open; each successful send is followed by
//   its one receive before anything else, and a failed send by none;
// - the text is the table's: the failure messages by the exchange that failed, then the
//   registers rounded halves to even (std::nearbyint, held to 32 or 16 bits) and tested
//   bit by bit; exactly one row of the SB1 table and one of the SB2 table applies;
// - the position query is sent and read whatever the send gave; the count is the rounded
//   reply, or 0 when none came.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "number_reading.h"
#include "position_reading.h"
#include "property.h"
#include "rounding_reference.h"
#include "status_decision.h"

namespace {

struct ScriptedExchange {
  bool sendFails = false;
  bool receiveFails = false;
  std::string reply;
};

// Beyond the script the line goes out and no reply comes.
const ScriptedExchange kUnscripted{false, true, ""};

struct Script {
  int axis = 1;
  std::vector<ScriptedExchange> exchanges;
  const ScriptedExchange& At(std::size_t i) const {
    return i < exchanges.size() ? exchanges[i] : kUnscripted;
  }
};

Script ReadScript(const std::uint8_t* data, std::size_t size) {
  Script script;
  if (size == 0) return script;
  script.axis = 1 + data[0] % 6;
  std::size_t at = 1;
  while (at + 2 <= size) {
    ScriptedExchange exchange;
    exchange.sendFails = (data[at] & 1u) != 0;
    exchange.receiveFails = (data[at] & 2u) != 0;
    const std::size_t length = data[at + 1];
    at += 2;
    const std::size_t taken = length < size - at ? length : size - at;
    exchange.reply.assign(reinterpret_cast<const char*>(data + at), taken);
    at += taken;
    script.exchanges.push_back(exchange);
  }
  return script;
}

// The exchanges as the decision makes them, checked as they happen.
class Peer {
 public:
  explicit Peer(const Script& script) : script_(script) {}

  bool Send(const std::string& line) {
    if (awaitingReceive_) fuzz::Broken("a line goes out while a reply is awaited: " + line);
    lines_.push_back(line);
    const bool sent = !script_.At(exchange_).sendFails;
    awaitingReceive_ = sent || readAfterFailedSend_;
    if (!awaitingReceive_) ++exchange_;
    return sent;
  }

  bool Receive(std::string& reply) {
    fuzz::Require(awaitingReceive_, "a reply is read without its query");
    awaitingReceive_ = false;
    const ScriptedExchange& scripted = script_.At(exchange_++);
    reply = scripted.receiveFails ? "" : scripted.reply;
    return !scripted.receiveFails;
  }

  // The position query's send is not looked at: its reply is read all the same.
  void ReadEvenAfterFailedSend() { readAfterFailedSend_ = true; }
  bool AwaitingReceive() const { return awaitingReceive_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  const Script& script_;
  std::size_t exchange_ = 0;
  bool awaitingReceive_ = false;
  bool readAfterFailedSend_ = false;
  std::vector<std::string> lines_;
};

bool Set(int value, int bit) { return ((value >> bit) & 1) != 0; }

// The SB1 table: exactly one row applies; nullptr is the row that reads SB2.
const char* SB1Row(std::int16_t sb1) {
  const bool moving = Set(sb1, 6);
  const bool origin = Set(sb1, 4) && !Set(sb1, 6);
  const bool stop = !Set(sb1, 6) && !Set(sb1, 4) && !Set(sb1, 2) && !Set(sb1, 1);
  const bool readSB2 = !Set(sb1, 6) && !Set(sb1, 4) && (Set(sb1, 1) || Set(sb1, 2));
  if (moving + origin + stop + readSB2 != 1) {
    fuzz::Broken("SB1 " + std::to_string(sb1) + " fits other than one row");
  }
  if (moving) return status_decision::kMoving;
  if (origin) return status_decision::kOriginDetection;
  if (stop) return status_decision::kStop;
  return nullptr;
}

// The SB2 table: exactly one row applies; nullptr is the row that writes nothing.
const char* SB2Row(std::int16_t sb2) {
  const bool b0 = Set(sb2, 0);
  const bool b1 = Set(sb2, 1);
  const bool b2 = Set(sb2, 2);
  const bool b3 = Set(sb2, 3);
  const bool notConnected = b0 && b1;
  const bool cw = b0 && !b1;
  const bool ccw = b1 && !b0;
  const bool cwSoftware = !b0 && !b1 && b2;
  const bool ccwSoftware = !b0 && !b1 && !b2 && b3;
  const bool nothing = !b0 && !b1 && !b2 && !b3;
  if (notConnected + cw + ccw + cwSoftware + ccwSoftware + nothing != 1) {
    fuzz::Broken("SB2 " + std::to_string(sb2) + " fits other than one row");
  }
  if (notConnected) return status_decision::kStageNotConnected;
  if (cw) return status_decision::kCWLimit;
  if (ccw) return status_decision::kCCWLimit;
  if (cwSoftware) return status_decision::kCWSoftwareLimit;
  if (ccwSoftware) return status_decision::kCCWSoftwareLimit;
  return nullptr;
}

template <typename Integer>
Integer Register(const std::string& reply) {
  return fuzz::NearbyIntWithinLimits<Integer>(number_reading::ParseNumber(reply));
}

struct Expected {
  std::vector<std::string> lines;
  std::optional<std::string> text;
  std::size_t exchanges = 0;  // how many scripted exchanges the decision uses
};

Expected ExpectedStatus(const Script& script) {
  const std::string address = "Axis" + std::to_string(script.axis);
  Expected expected;
  // One query of the table: nullopt when it went out and its reply came.
  auto query = [&](const char* name, const char* sendFailure) -> std::optional<std::string> {
    const ScriptedExchange& exchange = script.At(expected.exchanges++);
    expected.lines.push_back(address + ":" + name + "?");
    if (exchange.sendFails) return sendFailure;
    if (exchange.receiveFails) return status_decision::kReceivingError;
    return std::nullopt;
  };

  if ((expected.text = query("SB3", status_decision::kTransmissionError))) return expected;
  if (!Set(Register<std::int32_t>(script.At(0).reply), 0)) {
    expected.text = status_decision::kAxisNotSelectable;
    return expected;
  }
  if ((expected.text = query("SB1", status_decision::kSB1TransmissionError))) return expected;
  if (const char* text = SB1Row(Register<std::int16_t>(script.At(1).reply))) {
    expected.text = text;
    return expected;
  }
  if ((expected.text = query("SB2", status_decision::kTransmissionError))) return expected;
  if (const char* text = SB2Row(Register<std::int16_t>(script.At(2).reply))) expected.text = text;
  return expected;
}

std::string Shown(const std::optional<std::string>& text) {
  return text ? '"' + *text + '"' : "nothing";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Script script = ReadScript(data, size);
  Peer peer(script);
  const exchange::Send send = [&peer](const std::string& line) { return peer.Send(line); };
  const exchange::Receive receive = [&peer](std::string& reply) { return peer.Receive(reply); };

  const std::optional<std::string> text = status_decision::DecideStatus(script.axis, send, receive);
  const Expected expected = ExpectedStatus(script);
  fuzz::Require(!peer.AwaitingReceive(), "the decision ends with a reply unread");
  if (peer.Lines() != expected.lines) {
    fuzz::Broken(std::to_string(peer.Lines().size()) + " status queries instead of " +
                 std::to_string(expected.lines.size()));
  }
  if (text != expected.text)
    fuzz::Broken("status " + Shown(text) + " instead of " + Shown(expected.text));

  peer.ReadEvenAfterFailedSend();
  const std::int32_t position = position_reading::ReadPosition(script.axis, send, receive);
  const ScriptedExchange& exchange = script.At(expected.exchanges);
  const std::int32_t expectedPosition =
      exchange.receiveFails ? 0 : Register<std::int32_t>(exchange.reply);
  fuzz::Require(peer.Lines().size() == expected.lines.size() + 1 &&
                    peer.Lines().back() == "Axis" + std::to_string(script.axis) + ":Position?",
                "the position query goes out once");
  fuzz::Require(!peer.AwaitingReceive(), "the position reply is read");
  if (position != expectedPosition) {
    fuzz::Broken("position " + std::to_string(position) + " instead of " +
                 std::to_string(expectedPosition));
  }
  return 0;
}
