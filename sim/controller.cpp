#include "controller.h"

#include <optional>

#include "axis_command.h"

namespace sim {
namespace {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

Controller::Controller(std::string identity, const Clock& clock)
    : identity_(std::move(identity)), clock_(clock) {}

Answer Controller::Handle(std::string_view text) {
  const ParsedLine parsed = ParseCommandLine(text);
  Answer answer;
  if (!parsed.line) {
    answer.refusal = parsed.refusal;
    return answer;
  }
  const TimePoint now = clock_.Now();
  std::visit(Overloaded{
                 [&](const IdentityQuery&) { answer.replies.push_back(identity_); },
                 [&](const StopAll&) {},
                 [&](const MotionQuery&) { answer.replies.push_back("0"); },
                 [&](const AxisLine& line) { HandleAxisLine(line, now, answer); },
             },
             *parsed.line);
  return answer;
}

void Controller::HandleAxisLine(const AxisLine& line, TimePoint now, Answer& answer) {
  // Every clause is read before any is carried out, so a line with one bad clause does
  // nothing at all.
  std::vector<AxisCommand> commands;
  for (const Clause& clause : line.clauses) {
    std::optional<AxisCommand> command = DecodeClause(clause, answer.refusal);
    if (!command) return;
    commands.push_back(*command);
  }
  Axis& axis = axes_[static_cast<std::size_t>(line.axis - 1)];
  for (const AxisCommand& command : commands) {
    std::visit(Overloaded{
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
                   },
                   [&](const PresetPosition& preset) { axis.Preset(preset.count, now); },
               },
               command);
  }
}

}  // namespace sim
