/*
 * Answers one command line at a time for the six axes. Handle parses the text, reads the clock
 * once and either replies itself, stops the axes or passes an axis line to HandleAxisLine. That
 * decodes every clause and then has Carry apply the commands to the addressed axis in their order.
 * Replies and the first refusal gather in the one Answer that is handed down through these calls.
 */
#include "controller.h"

#include <optional>

#include "axis_command.h"
#include "overloaded.h"

namespace sim {
namespace {

// Carries out one command on `axis`; why it was not, or empty.
std::string Carry(const AxisCommand& command, Axis& axis, TimePoint now, Answer& answer) {
  // Each handler returns std::string, as std::visit needs one result type for all of them; the
  // empty string means carried out.
  return std::visit(
      Overloaded{
          [&](const QueryRegister& query) {
            std::int32_t value = 0;
            switch (query.what) {
              case Register::kSb1:
                value = axis.Sb1(now);
                break;
              case Register::kSb2:
                value = axis.Sb2(now);
                break;
              case Register::kSb3:
                value = axis.Sb3();
                break;
              case Register::kPosition:
                value = axis.PositionCount(now);
                break;
            }
            answer.replies.push_back(std::to_string(value));
            return std::string();
          },
          [&](const SetUnit&) { return std::string(); },
          [&](const SelectSpeedTable&) { return std::string(); },
          [&](const SetInitialSpeed& set) {
            axis.Profile().initial = set.pulsesPerSecond;
            return std::string();
          },
          [&](const SetRate& set) {
            axis.Profile().rate = set.milliseconds;
            return std::string();
          },
          [&](const SetDrivingSpeed& set) {
            axis.Profile().driving = set.pulsesPerSecond;
            return std::string();
          },
          [&](const SetPulses& set) {
            axis.SetPulses(set.pulses);
            return std::string();
          },
          [&](const SetOriginMethod& set) {
            axis.SetOriginMethod(set.method);
            return std::string();
          },
          [&](const StartMove& start) { return axis.Start(start.move, now); },
          [&](const PresetPosition& preset) { return axis.Preset(preset.count, now); },
      },
      command);
}

}  // namespace

// The axes are written out one by one, so this list has to change along with kAxisCount.
Controller::Controller(std::string identity, const Clock& clock,
                       const std::array<AxisSetup, kAxisCount>& setups)
    : identity_(std::move(identity)), clock_(clock), axes_{Axis(setups[0]), Axis(setups[1]),
                                                           Axis(setups[2]), Axis(setups[3]),
                                                           Axis(setups[4]), Axis(setups[5])} {}

Answer Controller::Handle(std::string_view text) {
  const ParsedLine parsed = ParseCommandLine(text);
  Answer answer;
  if (!parsed.line) {
    answer.refusal = parsed.refusal;
    return answer;
  }
  // One reading of the clock serves the whole line, so all its clauses, and all axes of a stop,
  // see the same instant.
  const TimePoint now = clock_.Now();
  std::visit(Overloaded{
                 [&](const IdentityQuery&) { answer.replies.push_back(identity_); },
                 [&](const StopAll&) {
                   for (Axis& axis : axes_) axis.Stop(now);
                 },
                 [&](const MotionQuery&) { answer.replies.push_back(std::to_string(Moving(now))); },
                 [&](const AxisLine& line) { HandleAxisLine(line, now, answer); },
             },
             *parsed.line);
  return answer;
}

int Controller::Moving(TimePoint now) {
  int moving = 0;
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    // Axis i + 1 has bit i: with axes 1 and 3 in motion the sum is 1 + 4 = 5.
    if (axes_[i].Moving(now)) moving |= 1 << i;
  }
  return moving;
}

void Controller::HandleAxisLine(const AxisLine& line, TimePoint now, Answer& answer) {
  // Every clause is read before any is carried out, so a line with one bad clause does
  // nothing at all.
  const std::optional<std::vector<AxisCommand>> commands = DecodeClauses(line, answer.refusal);
  // DecodeClauses has already put the reason into answer.refusal.
  if (!commands) return;
  // The parser lets only axes 1 to 6 through, which keeps the index within 0 to 5.
  Axis& axis = axes_[static_cast<std::size_t>(line.axis - 1)];
  for (const AxisCommand& command : *commands) {
    const std::string refused = Carry(command, axis, now, answer);
    // A command that the axis refuses does not stop the ones after it: in "GO CW:SB1?" the query
    // still replies when the move does not start. Only the first refusal is kept, so a later one
    // does not hide it.
    if (!refused.empty() && answer.refusal.empty()) {
      answer.refusal = "axis " + std::to_string(line.axis) + ": " + refused;
    }
  }
}

}  // namespace sim
