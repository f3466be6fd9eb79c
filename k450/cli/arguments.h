// A subcommand's arguments: its options (--name VALUE, --name=VALUE, or a flag) and the
// arguments that stand on their own. A text that begins with "-" and a digit is a number
// standing on its own, not an option; "--" ends the options.
#ifndef K450_CLI_ARGUMENTS_H
#define K450_CLI_ARGUMENTS_H

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace k450_cli {

struct OptionRule {
  std::string_view name;  // without the leading "--"
  bool takesValue;
};

class Arguments {
 public:
  // Reads `args` against `options` (--help and -h are always known). Nothing, with
  // `problem` set, for an unknown option, an option given twice or one without its value.
  static std::optional<Arguments> Parse(const std::vector<std::string>& args,
                                        std::span<const OptionRule> options, std::string& problem);

  const std::vector<std::string>& Positionals() const { return positionals_; }
  bool Has(std::string_view name) const;
  // The value of an option that takes one; nothing when it was not given.
  std::optional<std::string> Value(std::string_view name) const;
  bool HelpAsked() const { return Has("help"); }

 private:
  std::vector<std::string> positionals_;
  std::map<std::string, std::string, std::less<>> options_;
};

}  // namespace k450_cli

#endif
