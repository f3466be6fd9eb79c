#include "interleaved_runs.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench_link {

bool InitializeInterleaved(int argc, char** argv) {
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  // The library keeps pointers into the arguments for the whole run.
  static std::vector<char*> arguments;
  arguments.assign({argv[0], interleave.data()});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  arguments.push_back(nullptr);
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

}  // namespace bench_link
