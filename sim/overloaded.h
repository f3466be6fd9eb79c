// One visitor for a variant out of several lambdas.
#ifndef SIM_OVERLOADED_H
#define SIM_OVERLOADED_H

namespace sim {

template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace sim

#endif
