/*
 * Builds the pieces of a scripted session: query lines, matching responders, and the start of the
 * window against them. RefreshLines and StoppedAxis spell the same three queries and must change
 * together. Start publishes the controller, starts the window, and marks the identity query as
 * seen so that NewLines begins after it.
 */
#include "scripted_window_rig.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace forms_test {

using test_support::ForLine;
using test_support::ReplyLine;
using test_support::Responder;

std::vector<std::string> RefreshLines(int axis) {
  const std::string address = "Axis" + std::to_string(axis);
  return {address + ":SB3?", address + ":SB1?", address + ":Position?"};
}

std::vector<Responder> StoppedAxis(int axis, std::vector<test_support::Reply> positions) {
  const std::string address = "Axis" + std::to_string(axis);
  return {ForLine(address + ":SB3?", {ReplyLine("1")}),
          ForLine(address + ":SB1?", {ReplyLine("0")}),
          ForLine(address + ":Position?", std::move(positions))};
}

std::vector<std::string> Join(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

void ScriptedWindowRig::Publish(std::vector<Responder> responders) {
  // On a second call the new controller is constructed before the old one is destroyed.
  controller_ = std::make_unique<test_support::ScriptedController>(std::move(responders));
}

void ScriptedWindowRig::Start(std::vector<Responder> responders) {
  std::vector<Responder> table{ForLine("*IDN?", {ReplyLine("VELTRA,K450,SCRIPTED")})};
  std::move(responders.begin(), responders.end(), std::back_inserter(table));
  Publish(std::move(table));
  // A failed assertion here leaves only Start, so callers wrap Start in ASSERT_NO_FATAL_FAILURE as
  // well.
  ASSERT_NO_FATAL_FAILURE(StartAndShow());
  // Makes sure that the one line skipped next is the identity query.
  ASSERT_EQ(controller_->Lines(), std::vector<std::string>{"*IDN?"});
  received_.Skip(1);
}

}  // namespace forms_test
