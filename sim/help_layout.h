// How --help lays out its entries: a head (an option, a fault, a state) in one column and
// what it means in the next, its words wrapped within the help's width.
#ifndef SIM_HELP_LAYOUT_H
#define SIM_HELP_LAYOUT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// No line of --help is longer.
inline constexpr std::size_t kHelpWidth = 80;

// Appends `head` after `indent` blanks and `text` from `column` on, wrapped at its blanks
// within kHelpWidth, the lines after the first also from `column`. A head that reaches
// `column` has the line to itself. A word longer than the room is not broken.
void AppendEntry(std::string& out, std::size_t indent, std::string_view head, std::size_t column,
                 std::string_view text);

}  // namespace sim

#endif
