// What goes out on the wire, and when, for the lines that arrive while faults are on: the
// injector between a real controller and an outbox, on a clock that the test moves.
#include "fault_injector.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "fake_clock.h"
#include "file_text.h"
#include "flood.h"
#include "sim_process.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using test_support::PrintTo;

// One piece of the wire: when it went out (after the bytes arrived) and what it was.
struct Sent {
  milliseconds at;
  std::string bytes;
  bool operator==(const Sent&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it for the elements of a vector too.
// A carriage return is spelled out, since a raw one would garble the failure message on a
// terminal.
void PrintTo(const Sent& s, std::ostream* os) {
  *os << s.at.count() << " ms: \"";
  for (const char c : s.bytes) {
    if (c == '\r') {
      *os << "\\r";
    } else {
      *os << c;
    }
  }
  *os << "\"";
}

// Sends everything in `outbox` as a device with room to spare would: each piece when it is
// due, as one write.
std::vector<Sent> Wire(sim::Outbox& outbox, sim::TimePoint from) {
  std::vector<Sent> wire;
  // The loop ends when nothing is queued, so each pass must report its bytes as sent; Due alone
  // takes nothing out.
  while (const std::optional<sim::TimePoint> due = outbox.NextDue()) {
    const std::string bytes(outbox.Due(*due));
    // NextDue must be the exact time of the front piece: one nanosecond sooner the outbox has to
    // give nothing.
    EXPECT_TRUE(outbox.Due(*due - 1ns).empty()) << "bytes before their time";
    // The cast cuts to whole milliseconds, which loses nothing for the whole-millisecond delays
    // used here.
    wire.push_back(Sent{std::chrono::duration_cast<milliseconds>(*due - from), bytes});
    outbox.Sent(bytes.size());
  }
  return wire;
}

std::vector<sim::FaultRule> Rules(const std::vector<std::string>& texts) {
  std::vector<sim::FaultRule> rules;
  for (const std::string& text : texts) {
    std::string error;
    const std::optional<sim::FaultRule> rule = sim::ReadFaultRule(text, error);
    EXPECT_TRUE(rule) << text << ": " << error;
    // A text that is refused fails the test through EXPECT and is left out of the rules. ASSERT
    // can't be used in a function that returns a value.
    if (rule) rules.push_back(*rule);
  }
  return rules;
}

class FaultInjectorTest : public testing::Test {
 protected:
  FaultInjectorTest() { EXPECT_TRUE(log_.Open(root_.File("sim.log"))); }

  // The last argument is the ordinary reply delay, so an undisturbed reply shows up at 1 ms in the
  // tables. A late span takes its place and is not added to it: late=1001 goes out at 1001 ms, not
  // 1002.
  void Start(const std::vector<std::string>& faults) {
    injector_ = std::make_unique<sim::FaultInjector>(server_, log_, Rules(faults), 1ms);
  }
  // The bytes arrive now; what goes out for them, from now.
  std::vector<Sent> Send(std::string_view bytes) {
    const sim::TimePoint now = clock_.Now();
    // Overwritten by each Send, so withdrawal_ speaks of the latest bytes only. It is empty when
    // the device stays.
    withdrawal_ = injector_->Take(bytes, now, outbox_);
    return Wire(outbox_, now);
  }
  std::string Log() const { return test_support::ReadFileText(root_.File("sim.log")); }

  // The order matters: members are built from the top down and destroyed from the bottom up. The
  // clock exists before the controller that is given it, the controller and log before the server,
  // and the private root outlives the log file kept in it.
  test_support::PrivateRoot root_;
  sim_test::FakeClock clock_;
  sim::Controller controller_{"VELTRA,K450,SIM,1.0", clock_};
  sim::SessionLog log_;
  sim::LineServer server_{controller_, log_};
  std::unique_ptr<sim::FaultInjector> injector_;
  sim::Outbox outbox_;
  std::optional<sim::FaultInjector::Withdrawal> withdrawal_;
};

// One row: the rules as they would follow --fault, bytes that arrive in a single write, and the
// whole wire that must come of them.
struct ShapeCase {
  const char* name;
  std::vector<std::string> faults;
  std::string lines;
  std::vector<Sent> wire;
  std::string note;  // a part of the log's fault entry
};

// The fixture is a plain one that the TEST_F cases below use too, so the parameter comes in
// through WithParamInterface.
class ShapesReplies : public FaultInjectorTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapesReplies, AsTheFaultSays) {
  Start(GetParam().faults);
  EXPECT_EQ(Send(GetParam().lines), GetParam().wire);
  // No row uses vanish, so the device must stay published throughout.
  EXPECT_FALSE(withdrawal_);
  EXPECT_NE(Log().find(GetParam().note), std::string::npos) << Log();
}

// What huge stands for when no count is given: 400 nines, far beyond the largest IEEE double of
// about 1.8e308. A count sets the number of nines and a minus sign stays in front, so huge=-12
// gives a minus and twelve nines.
const std::string kHuge(400, '9');

// Pieces due at the same time come out as one, so a row lists several only where the times differ.
// A trickle sends its first byte at the usual 1 ms and spaces the others: the 20 bytes of the
// identity at 10 ms end at 1 + 19 * 10 = 191 ms. after= counts lines, whether or not they are
// answered: in AfterLines the query and Stop 0 use up after=2. times= counts the replies that are
// changed.
INSTANTIATE_TEST_SUITE_P(
    Faults, ShapesReplies,
    testing::Values(
        ShapeCase{"None", {}, "Axis1:SB3?\r", {{1ms, "1\r"}}, "> 1\n"},
        ShapeCase{"NoCarriageReturn", {"no-cr"}, "Axis1:SB3?\r", {{1ms, "1"}}, "! fault: no-cr"},
        ShapeCase{"Late", {"late"}, "MotionAll?\r", {{1500ms, "0\r"}}, "1500 ms after"},
        ShapeCase{"LateBy", {"late=1001"}, "*IDN?\r", {{1001ms, "VELTRA,K450,SIM,1.0\r"}}, "late"},
        ShapeCase{"Trickle",
                  {"trickle=400"},
                  "Axis2:Position?\r",
                  {{1ms, "0"}, {401ms, "\r"}},
                  "one byte every 400 ms"},
        ShapeCase{"TrickleIdentity",
                  {"trickle=10"},
                  "*IDN?\r",
                  {{1ms, "V"},   {11ms, "E"},  {21ms, "L"},  {31ms, "T"},  {41ms, "R"},
                   {51ms, "A"},  {61ms, ","},  {71ms, "K"},  {81ms, "4"},  {91ms, "5"},
                   {101ms, "0"}, {111ms, ","}, {121ms, "S"}, {131ms, "I"}, {141ms, "M"},
                   {151ms, ","}, {161ms, "1"}, {171ms, "."}, {181ms, "0"}, {191ms, "\r"}},
                  "trickle"},
        ShapeCase{"NotNumber", {"not-number"}, "Axis1:SB1?\r", {{1ms, "ERR\r"}}, "> ERR\n"},
        ShapeCase{"NotNumberEmpty", {"not-number="}, "Axis1:SB1?\r", {{1ms, "\r"}}, "in place"},
        ShapeCase{"Huge", {"huge"}, "Axis1:Position?\r", {{1ms, kHuge + "\r"}}, "huge: in place"},
        ShapeCase{"HugeNegative", {"huge=-12"}, "MotionAll?\r", {{1ms, "-999999999999\r"}}, "huge"},
        ShapeCase{"Flood",
                  {"flood=600"},
                  "Axis1:SB3?\r",
                  {{1ms, sim::FloodBytes(600)}},
                  "flood: 600 bytes without a carriage return in place of the reply 1"},
        ShapeCase{"Silent", {"silent"}, "Axis1:SB3?\r", {}, "silent: no reply in place of 1"},
        // Per kind: only the replies of that kind, even within one line.
        ShapeCase{"OnlyThePosition",
                  {"no-cr,on=position"},
                  "Axis1:SB3?:Position?:SB1?\r",
                  {{1ms,
                    "1\r0"
                    "0\r"}},
                  "no-cr"},
        ShapeCase{"OnlyTheMotionQuery",
                  {"silent,on=motion"},
                  "*IDN?\rMotionAll?\rAxis1:SB1?\r",
                  {{1ms, "VELTRA,K450,SIM,1.0\r0\r"}},
                  "silent"},
        ShapeCase{"OnSeveralKinds",
                  {"not-number=X,on=idn+position"},
                  "*IDN?\rAxis1:SB3?\rAxis1:Position?\r",
                  {{1ms, "X\r1\rX\r"}},
                  "not-number"},
        // The first rule that applies wins; a later one takes what the first leaves.
        ShapeCase{"FirstRuleWins",
                  {"not-number=A,on=status", "not-number=B"},
                  "Axis1:SB3?\rMotionAll?\r",
                  {{1ms, "A\rB\r"}},
                  "in place"},
        // A late reply holds back those that come after it: the wire keeps their order.
        ShapeCase{"LateHoldsBackTheRest",
                  {"late=1200,on=status"},
                  "Axis1:SB3?\rAxis1:Position?\r",
                  {{1200ms, "1\r0\r"}},
                  "late"},
        // Off for the first lines, on from the next one, for as many replies as asked.
        ShapeCase{"AfterLines",
                  {"not-number,after=2"},
                  "Axis1:SB3?\rStop 0\rAxis1:SB3?\rAxis1:SB3?\r",
                  {{1ms, "1\rERR\rERR\r"}},
                  "not-number"},
        ShapeCase{"Times",
                  {"not-number,times=2"},
                  "Axis1:SB3?\rAxis1:SB3?\rAxis1:SB3?\r",
                  {{1ms, "ERR\rERR\r1\r"}},
                  "not-number"},
        ShapeCase{"AfterAndTimes",
                  {"silent,on=motion,after=1,times=1"},
                  "MotionAll?\rMotionAll?\rMotionAll?\r",
                  {{1ms, "0\r0\r"}},
                  "silent"}),
    test_support::CaseName());

TEST_F(FaultInjectorTest, ATrickleStartsAfterTheReplyHeldBeforeIt) {
  // The position's first byte would be due at 1 ms but waits behind the status reply until 500 ms,
  // where both go out together. The gap then runs from there, so the carriage return follows at
  // 600 ms and not at 101.
  Start({"late=500,on=status", "trickle=100,on=position"});
  EXPECT_EQ(Send("Axis1:SB3?\rAxis1:Position?\r"),
            (std::vector<Sent>{{500ms, "1\r0"}, {600ms, "\r"}}));
}

TEST_F(FaultInjectorTest, VanishLosesItsLineAndTheRestButKeepsWhatCameBefore) {
  Start({"vanish=3000,on=motion"});
  // The first Position sets 7 and has no reply, the query reads it back, and MotionAll? takes the
  // device away. The two lines behind it in the same write are the "2 more" of the log entry.
  EXPECT_EQ(Send("Axis1:Position 7\rAxis1:Position?\rMotionAll?\rAxis1:Position 9\rAxis1:SB3?\r"),
            (std::vector<Sent>{{1ms, "7\r"}}));
  ASSERT_TRUE(withdrawal_);
  EXPECT_EQ(withdrawal_->backAfter, std::optional<milliseconds>(3000ms));
  // Lost lines are counted as well: two before the vanish, the one that set it off and two after
  // it.
  EXPECT_EQ(injector_->Lines(), 5u);
  // The line that sets off the vanish is still logged as received, though it is never answered.
  EXPECT_NE(Log().find("< MotionAll?\n"), std::string::npos);
  EXPECT_NE(Log().find("! fault: vanish: the device is withdrawn, this line is lost with 2 more, "
                       "back in 3000 ms\n"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("Position 9"), std::string::npos) << "a lost line was handled";

  // Back again: the controller kept its state, and what had come of a line is forgotten.
  Send("Axis1:Posi");
  // Returned drops the unfinished "Axis1:Posi". If it were kept, the next bytes would complete the
  // line "Axis1:PosiAxis1:Position?" and no position would come back.
  injector_->Returned();
  // Still 7: the lost "Axis1:Position 9" never reached the controller.
  EXPECT_EQ(Send("Axis1:Position?\r"), (std::vector<Sent>{{1ms, "7\r"}}));
  EXPECT_NE(Log().find("! fault: vanish: the device is published again\n"), std::string::npos);
  EXPECT_FALSE(withdrawal_);
  EXPECT_EQ(Send("MotionAll?\r"), std::vector<Sent>{});
  ASSERT_TRUE(withdrawal_) << "a vanish without times= happens again";
}

TEST_F(FaultInjectorTest, VanishForGoodOnACommandAfterSomeLines) {
  Start({"vanish,on=command,after=1,times=1"});
  // The first Stop 0 is the one line that after=1 lets pass, and SB3? is a query, which on=command
  // does not match.
  EXPECT_EQ(Send("Stop 0\rAxis1:SB3?\r"), (std::vector<Sent>{{1ms, "1\r"}}));
  EXPECT_FALSE(withdrawal_);
  EXPECT_EQ(Send("Axis1:SB3?\rStop 0\r"), (std::vector<Sent>{{1ms, "1\r"}}));
  ASSERT_TRUE(withdrawal_);
  // A vanish without a number leaves backAfter empty, which means that the device does not return.
  EXPECT_FALSE(withdrawal_->backAfter);
  EXPECT_NE(Log().find("this line is lost, for good\n"), std::string::npos) << Log();
  EXPECT_EQ(Send("Stop 0\r"), std::vector<Sent>{});
  EXPECT_FALSE(withdrawal_) << "times=1";
}

// A flood goes out in order with what is queued around it, in parts, and is never held
// whole: a host that asks many times in one write gets a flood for each reply.
TEST_F(FaultInjectorTest, FloodsForManyQueriesAtOnceAreMadeAsTheyGoOut) {
  // With 100 queries the floods come to 100 MiB, so an outbox that built them up front would show
  // it.
  constexpr std::size_t kFlood = std::size_t{1} << 20;
  constexpr int kQueries = 100;
  Start({"flood=" + std::to_string(kFlood) + ",on=idn"});
  std::string queries = "Axis1:SB3?\r";
  for (int q = 0; q < kQueries; ++q) queries += "*IDN?\r";
  queries += "Axis1:SB3?\r";
  // Take is called directly because Wire would gather all the bytes in memory.
  EXPECT_FALSE(injector_->Take(queries, clock_.Now(), outbox_));
  // Size counts flood bytes that are not made yet. The 2 * 2 are the two status replies of two
  // bytes each, before and after the floods.
  EXPECT_EQ(outbox_.Size(), 2 * 2 + kQueries * kFlood);

  const sim::TimePoint due = *outbox_.NextDue();
  std::string head(outbox_.Due(due));
  // Due may hand out less than what is due: at most 64 KiB at a time, here the first reply and the
  // start of the first flood.
  ASSERT_LE(head.size(), std::size_t{64} << 10) << "a flood held whole";
  EXPECT_EQ(head.substr(0, 2), "1\r");
  EXPECT_EQ(head.substr(2), sim::FloodBytes(head.size()).substr(0, head.size() - 2));
  std::size_t total = 0;
  std::string tail;
  while (!outbox_.Due(due).empty()) {
    // Asking again gives the same part as the loop condition saw, as nothing has been reported
    // sent in between.
    const std::string_view part = outbox_.Due(due);
    EXPECT_LE(part.size(), std::size_t{64} << 10);
    total += part.size();
    // Keeps the last four bytes across parts, even when a part is shorter: "abcd" followed by
    // "1\r" becomes "cd1\r".
    tail += part.substr(part.size() - std::min<std::size_t>(part.size(), 4));
    tail.erase(0, tail.size() - std::min<std::size_t>(tail.size(), 4));
    outbox_.Sent(part.size());
  }
  EXPECT_EQ(total, 2 * 2 + kQueries * kFlood);
  EXPECT_EQ(tail.substr(2), "1\r") << "the last reply after every flood";
  // Each flood starts its byte sequence afresh. The sequence repeats after 255 bytes and 1048576
  // is no multiple of that, so one that ran on from flood to flood would end on other bytes.
  EXPECT_EQ(tail.substr(0, 2), sim::FloodBytes(kFlood).substr(kFlood - 2));
  EXPECT_TRUE(outbox_.Empty());
}

TEST(Outbox, KeepsAFloodInItsPlaceAndSendsItInParts) {
  sim::Outbox outbox;
  const sim::TimePoint t0{};
  outbox.Push(t0, "ab");
  // More than the 64 KiB of one part, so this flood has to be cut.
  outbox.PushFlood(t0, 70000);
  outbox.Push(t0, "z");  // after the flood, though due as soon
  // A flood of no bytes queues nothing: the size stays 2 + 70000 + 1, and the outbox is empty at
  // the end although the loop never reaches t0 + 5 ms.
  outbox.PushFlood(t0 + 5ms, 0);
  EXPECT_EQ(outbox.Size(), 70003u);
  std::string wire;
  for (std::string_view part = outbox.Due(t0); !part.empty(); part = outbox.Due(t0)) {
    // 999 does not divide the parts evenly, so the flood must go on from the very byte where the
    // last write stopped.
    const std::size_t put = std::min<std::size_t>(part.size(), 999);  // short writes
    wire += part.substr(0, put);
    outbox.Sent(put);
  }
  EXPECT_EQ(wire, "ab" + sim::FloodBytes(70000) + "z");
  EXPECT_TRUE(outbox.Empty());
}

TEST(Outbox, GivesEachPieceAtItsTimeAndInOrder) {
  sim::Outbox outbox;
  const sim::TimePoint t0{};
  EXPECT_TRUE(outbox.Empty());
  EXPECT_FALSE(outbox.NextDue());
  outbox.Push(t0 + 10ms, "ab");
  outbox.Push(t0 + 5ms, "c");  // no sooner than what is before it
  outbox.Push(t0 + 20ms, "d");
  // An empty piece is not queued: the size below is 4, for "ab", "c" and "d".
  outbox.Push(t0 + 30ms, "");
  EXPECT_EQ(outbox.NextDue(), t0 + 10ms);
  EXPECT_EQ(outbox.Due(t0 + 9ms), "");
  // "c" was asked for at 5 ms but takes the time of "ab" before it, and so the two go out as one.
  EXPECT_EQ(outbox.Due(t0 + 10ms), "abc");
  EXPECT_EQ(outbox.Size(), 4u);
  outbox.Sent(2);  // a short write
  EXPECT_EQ(outbox.Size(), 2u);
  // What a short write leaves behind keeps its place and its time.
  EXPECT_EQ(outbox.Due(t0 + 10ms), "c");
  outbox.Sent(1);
  EXPECT_EQ(outbox.NextDue(), t0 + 20ms);
  EXPECT_EQ(outbox.Due(t0 + 15ms), "");
  EXPECT_EQ(outbox.Due(t0 + 25ms), "d");
  // "d" was handed out but never reported sent, so it is still queued until Clear drops it.
  outbox.Clear();
  EXPECT_TRUE(outbox.Empty());
  EXPECT_EQ(outbox.Size(), 0u);
  EXPECT_EQ(outbox.Due(t0 + 1h), "");
}

}  // namespace
