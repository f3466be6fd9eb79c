/*
 * Turns the text arguments of subcommands into checked values and reports what is wrong with them.
 * The readers share one contract: on a usage error they report it, put the exit status in status
 * and return nothing, or false; on success they leave status untouched, so it has a meaning only
 * after an empty result. ReadAxisArguments and ReadNoArguments build on ReadArguments, and
 * ReadAxis checks a single axis for both ReadAxisArguments and ReadAxes. ApplyProfile sends the
 * values that ReadProfile gathered.
 */
#include "command_support.h"

#include <cstdio>
#include <utility>

#include "axis_names.h"
#include "exit_status.h"
#include "k450.h"
#include "number_arguments.h"

namespace k450_cli {
namespace {

// The panel's bounds of the drive fields.
constexpr std::int32_t kHighestInitial = 9999;
constexpr std::int32_t kHighestRate = 9999;
constexpr std::int32_t kHighestSpeed = 999999;
// The longest wait one may ask for: about eleven days.
constexpr double kLongestTimeout = 1e6;

}  // namespace

std::optional<Arguments> ReadArguments(const std::vector<std::string>& args,
                                       std::span<const OptionRule> options,
                                       std::string_view command, const char* help, int& status) {
  std::string problem;
  std::optional<Arguments> parsed = Arguments::Parse(args, options, problem);
  if (!parsed) {
    status = ReportUsage(command, problem);
    return std::nullopt;
  }
  // Help also gives nothing, but with kSuccess, so the caller stops without an error. Parse has
  // finished by now: an unknown option beside --help is a usage error instead.
  if (parsed->HelpAsked()) {
    std::fputs(help, stdout);
    status = kSuccess;
    return std::nullopt;
  }
  return parsed;
}

bool ReadNoArguments(const std::vector<std::string>& args, std::string_view command,
                     const char* help, int& status) {
  const std::optional<Arguments> parsed = ReadArguments(args, {}, command, help, status);
  if (!parsed) return false;
  if (!parsed->Positionals().empty()) {
    status = ReportUsage(command, "it takes no arguments");
    return false;
  }
  return true;
}

std::optional<AxisArguments> ReadAxisArguments(const std::vector<std::string>& args,
                                               std::span<const OptionRule> options,
                                               std::string_view command, const char* help,
                                               std::size_t count, std::string_view wrongCount,
                                               int& status) {
  std::optional<Arguments> parsed = ReadArguments(args, options, command, help, status);
  if (!parsed) return std::nullopt;
  // Checked before the first positional is read as the axis; count must therefore be at least 1.
  if (parsed->Positionals().size() != count) {
    status = ReportUsage(command, wrongCount);
    return std::nullopt;
  }
  const std::optional<int> axis = ReadAxis(command, parsed->Positionals()[0], status);
  if (!axis) return std::nullopt;
  return AxisArguments{std::move(*parsed), *axis};
}

std::optional<std::vector<int>> ReadAxes(std::string_view command,
                                         const std::vector<std::string>& texts, int& status) {
  std::vector<int> axes;
  for (const std::string& text : texts) {
    const std::optional<int> axis = ReadAxis(command, text, status);
    if (!axis) return std::nullopt;
    axes.push_back(*axis);
  }
  // No axis named means all of them, 1 to 6. Named ones keep their order and repeats: X 1 gives 1,
  // 1.
  if (axes.empty()) {
    for (int axis = 1; axis <= kAxisCount; ++axis) axes.push_back(axis);
  }
  return axes;
}

std::optional<int> ReadAxis(std::string_view command, std::string_view text, int& status) {
  const std::optional<int> axis = AxisNumber(text);
  if (!axis) {
    status = ReportUsage(
        command, "AXIS must be X, Y, Z, U, V, W or 1 to 6, not '" + std::string(text) + "'");
  }
  return axis;
}

std::optional<Profile> ReadProfile(std::string_view command, const Arguments& args, int& status) {
  struct Field {
    const char* name;
    std::int32_t highest;
    // A pointer to the member, so that one loop can fill all three fields of Profile.
    std::optional<std::int32_t> Profile::*value;
  };
  static constexpr Field kFields[] = {{"initial", kHighestInitial, &Profile::initial},
                                      {"rate", kHighestRate, &Profile::rate},
                                      {"speed", kHighestSpeed, &Profile::speed}};
  Profile profile;
  for (const Field& field : kFields) {
    const std::optional<std::string> text = args.Value(field.name);
    // A field not given stays empty, which ApplyProfile takes as keeping the axis's present value.
    if (!text) continue;
    profile.*field.value = WholeNumber(*text, 1, field.highest);
    if (!(profile.*field.value)) {
      status = ReportUsage(command, "--" + std::string(field.name) +
                                        " must be a whole number from 1 to " +
                                        std::to_string(field.highest) + ", not '" + *text + "'");
      return std::nullopt;
    }
  }
  return profile;
}

std::int32_t ApplyProfile(std::int32_t handle, int axis, const Profile& profile) {
  if (!profile.Given()) return K450_OK;
  std::int32_t initial = 0, rate = 0, speed = 0;
  // k450_set_profile takes all three values, so the present ones are read to fill the gaps: with
  // 100, 200 and 3000 read and only --speed 5000 given, it is passed 100, 200 and 5000.
  const std::int32_t result = k450_profile(handle, axis, &initial, &rate, &speed);
  if (result != K450_OK) return result;
  return k450_set_profile(handle, axis, profile.initial.value_or(initial),
                          profile.rate.value_or(rate), profile.speed.value_or(speed));
}

void PrintCount(std::int32_t count) {
  std::printf("%d\n", static_cast<int>(count));
  // Without the flush, a count written to a pipe could stay in the buffer until the program exits.
  std::fflush(stdout);
}

std::optional<double> ReadTimeout(std::string_view command, const Arguments& args, int& status) {
  const std::optional<std::string> text = args.Value("timeout");
  if (!text) return K450_TIMEOUT_DEFAULT;
  const std::optional<double> seconds = Seconds(*text, kLongestTimeout);
  // A refused text gives an empty result with status set; an option not given has already returned
  // the default.
  if (!seconds) {
    status =
        ReportUsage(command, "--timeout must be a number of seconds above 0, not '" + *text + "'");
  }
  return seconds;
}

}  // namespace k450_cli
