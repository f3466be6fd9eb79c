// The names a device may take: what k450sim and k450sim.exe publish (--name), and what the
// stand-in registry on Linux lists and opens.
#ifndef SIM_DEVICE_NAME_H
#define SIM_DEVICE_NAME_H

#include <string>
#include <string_view>

namespace sim {

// Whether `name` can name a device: 1 to 64 printable ASCII characters, no blank, slash or
// backslash, not "." or "..". A name is a folder of the device registry on Linux and a part
// of a pipe's name under Windows; one rule keeps a name good on both.
bool IsDeviceName(std::string_view name);

// The refusal of a name that is not one.
std::string NotADeviceName(std::string_view name);

}  // namespace sim

#endif
