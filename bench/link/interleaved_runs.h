// The benchmark library started with the repetitions of every benchmark interleaved, so
// that a machine that grows busier or quieter during the run weighs on a benchmark and its
// baseline alike; a flag on the command line still decides.
#ifndef BENCH_LINK_INTERLEAVED_RUNS_H
#define BENCH_LINK_INTERLEAVED_RUNS_H

namespace bench_link {

// benchmark::Initialize with `argc` and `argv` (argv[0] the program) and the interleaving;
// false when an argument is not the library's (it has been reported then).
bool InitializeInterleaved(int argc, char** argv);

}  // namespace bench_link

#endif
