#include "fault_injector.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "command_line.h"
#include "overloaded.h"

namespace sim {

LineKinds KindsOf(std::string_view text) {
  LineKinds kinds;
  const ParsedLine parsed = ParseCommandLine(text);
  if (!parsed.line) return kinds;
  std::visit(Overloaded{
                 [&](const IdentityQuery&) { kinds.replies.push_back(kIdentityLine); },
                 [&](const StopAll&) {},
                 [&](const MotionQuery&) { kinds.replies.push_back(kMotionLine); },
                 [&](const AxisLine& line) {
                   for (const Clause& clause : line.clauses) {
                     if (clause.keyword == "Position?") {
                       kinds.replies.push_back(kPositionLine);
                     } else if (!clause.keyword.empty() && clause.keyword.back() == '?') {
                       kinds.replies.push_back(kStatusLine);
                     }
                   }
                 },
             },
             *parsed.line);
  // Without a query the line keeps its default kind, command. Otherwise that default gives way to
  // the union of the queries' kinds: SB1? and Position? in one line make 2 | 4 = 6, so a vanish
  // rule for either kind matches it.
  if (!kinds.replies.empty()) {
    kinds.line = 0;
    for (const LineKind kind : kinds.replies) kinds.line |= kind;
  }
  return kinds;
}

namespace {

std::string Milliseconds(std::chrono::milliseconds span) {
  return std::to_string(span.count()) + " ms";
}

}  // namespace

FaultInjector::FaultInjector(LineServer& server, SessionLog& log, std::vector<FaultRule> rules,
                             std::chrono::nanoseconds replyDelay)
    : server_(server),
      log_(log),
      rules_(std::move(rules)),
      used_(rules_.size(), 0),
      replyDelay_(replyDelay) {}

std::optional<FaultInjector::Withdrawal> FaultInjector::Take(std::string_view bytes, TimePoint now,
                                                             Outbox& outbox) {
  return TakeLines(server_.Lines(bytes), now, outbox);
}

std::optional<FaultInjector::Withdrawal> FaultInjector::TakeLines(
    const std::vector<ReceivedLine>& lines, TimePoint now, Outbox& outbox) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ++lines_;
    // Without faults every line is served as it is, and its kinds are not needed.
    const LineKinds kinds = rules_.empty() ? LineKinds{} : KindsOf(lines[i].text);
    if (const FaultRule* vanish = Pick(kinds.line, true)) {
      log_.Received(lines[i].text);
      std::string note = "vanish: the device is withdrawn, this line is lost";
      if (lines.size() - i > 1) {
        note += " with " + std::to_string(lines.size() - i - 1) + " more";
      }
      note += vanish->span ? ", back in " + Milliseconds(*vanish->span) : ", for good";
      log_.Fault(note);
      lines_ += lines.size() - i - 1;
      return Withdrawal{vanish->span};
    }
    const std::vector<std::string> replies = server_.Handle(lines[i]);
    for (std::size_t r = 0; r < replies.size(); ++r) {
      // A line the controller answers has one reply per query, in order.
      const LineKind kind = r < kinds.replies.size() ? kinds.replies[r] : kStatusLine;
      Queue(replies[r], kind, now, outbox);
    }
  }
  return std::nullopt;
}

// Without Forget, a "Pos" left from before and a new "*IDN?" would join into one line. The counts
// in lines_ and used_ carry on, so a rule with times=1 does not fire again after the return.
void FaultInjector::Returned() {
  server_.Forget();
  log_.Fault("vanish: the device is published again");
}

void FaultInjector::HostGone(std::size_t dropped) {
  if (dropped > 0) {
    log_.Note("host: a host has closed the device; " + std::to_string(dropped) +
              " bytes of replies for it are dropped");
  }
}

// The first match wins and it alone is charged: with late,times=1 ahead of silent, the first reply
// is late and the later ones are silent.
const FaultRule* FaultInjector::Pick(unsigned kind, bool vanish) {
  for (std::size_t i = 0; i < rules_.size(); ++i) {
    const FaultRule& rule = rules_[i];
    if ((rule.fault == Fault::kVanish) != vanish || (rule.kinds & kind) == 0) continue;
    if (lines_ <= rule.after || (rule.times && used_[i] >= *rule.times)) continue;
    ++used_[i];
    return &rule;
  }
  return nullptr;
}

void FaultInjector::Queue(const std::string& reply, LineKind kind, TimePoint now, Outbox& outbox) {
  const TimePoint due = now + replyDelay_;
  const FaultRule* rule = Pick(kind, false);
  if (rule == nullptr) {
    outbox.Push(due, reply + '\r');
    log_.Sent(reply);
    return;
  }
  switch (rule->fault) {
    case Fault::kNoCarriageReturn:
      outbox.Push(due, reply);
      log_.Sent(reply);
      log_.Fault("no-cr: the reply goes without its carriage return");
      return;
    case Fault::kLate:
      // Counted from the query and not from `due`, so the span takes the place of replyDelay_
      // instead of adding to it.
      outbox.Push(now + *rule->span, reply + '\r');
      log_.Sent(reply);
      log_.Fault("late: the reply goes out " + Milliseconds(*rule->span) + " after its query");
      return;
    case Fault::kTrickle: {
      // The gaps run from the first byte, which goes no sooner than what waits before it.
      const TimePoint first = std::max(due, outbox.LastDue().value_or(due));
      const std::string bytes = reply + '\r';
      for (std::size_t b = 0; b < bytes.size(); ++b) {
        // With a gap of 300 ms the reply "12" sends 1 at `first`, 2 at 300 ms and the carriage
        // return at 600 ms after it.
        outbox.Push(first + static_cast<std::int64_t>(b) * *rule->span, bytes.substr(b, 1));
      }
      log_.Sent(reply);
      log_.Fault("trickle: the reply goes out one byte every " + Milliseconds(*rule->span));
      return;
    }
    // Both send the text made ready when the rule was read; an empty one puts out a lone carriage
    // return.
    case Fault::kNotNumber:
    case Fault::kHuge:
      outbox.Push(due, rule->text + '\r');
      log_.Sent(rule->text);
      log_.Fault(std::string(rule->fault == Fault::kHuge ? "huge" : "not-number") +
                 ": in place of the reply " + reply);
      return;
    case Fault::kFlood:
      outbox.PushFlood(due, rule->bytes);
      log_.Fault("flood: " + std::to_string(rule->bytes) +
                 " bytes without a carriage return in place of the reply " + reply);
      return;
    case Fault::kSilent:
      ++silenced_;
      log_.Fault("silent: no reply in place of " + reply);
      return;
    case Fault::kVanish:
      break;  // picked for lines only
  }
  outbox.Push(due, reply + '\r');
  log_.Sent(reply);
}

}  // namespace sim
