/*
 * Sorts a subcommand's arguments in one pass, left to right, into positionals and a map of
 * options. Parse first asks whether an argument stands on its own, then tries the fixed forms, and
 * only then looks the name up in the caller's rules. The first problem ends the pass with nothing
 * returned, so a returned Arguments holds a complete reading.
 */
#include "arguments.h"

#include <algorithm>

namespace k450_cli {
namespace {

bool IsNumber(std::string_view text) {
  return text.size() >= 2 && text[0] == '-' && text[1] >= '0' && text[1] <= '9';
}

}  // namespace

std::optional<Arguments> Arguments::Parse(const std::vector<std::string>& args,
                                          std::span<const OptionRule> options,
                                          std::string& problem) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" every argument lands here, a second "--" too. -5 counts as a number, while -.5
    // does not and goes on as an option.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-" || IsNumber(arg)) {
      parsed.positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "-h") {
      parsed.options_["help"] = "";
      continue;
    }
    if (arg.size() < 3 || arg[1] != '-') {
      problem = "unknown option " + arg;
      return std::nullopt;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // Only the first = splits: --name=a=b gives the value a=b, and --name= gives an empty value,
    // which still counts as given.
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name == "help") {
      parsed.options_["help"] = "";
      continue;
    }
    const auto known = std::find_if(options.begin(), options.end(),
                                    [&](const OptionRule& o) { return o.name == name; });
    if (known == options.end()) {
      problem = "unknown option --" + name;
      return std::nullopt;
    }
    if (parsed.options_.contains(name)) {
      problem = "--" + name + " given twice";
      return std::nullopt;
    }
    if (known->takesValue && !value) {
      if (i + 1 >= args.size()) {
        problem = "--" + name + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken whatever it looks like, so --name -x has the value -x;
      // advancing i keeps it from being read again.
      value = args[++i];
    } else if (!known->takesValue && value) {
      problem = "--" + name + " takes no value";
      return std::nullopt;
    }
    parsed.options_[name] = value.value_or("");
  }
  return parsed;
}

bool Arguments::Has(std::string_view name) const { return options_.find(name) != options_.end(); }

std::optional<std::string> Arguments::Value(std::string_view name) const {
  const auto found = options_.find(name);
  if (found == options_.end()) return std::nullopt;
  return found->second;
}

}  // namespace k450_cli
