// The Python side of a benchmark: a child python3 that runs a probe script and answers the
// commands written to it, one line each.
#ifndef BENCH_PYTHON_PYTHON_PROBE_H
#define BENCH_PYTHON_PYTHON_PROBE_H

#include <sys/types.h>

#include <string>

namespace bench_python {

class PythonProbe {
 public:
  // Starts `python` on `script` with PYTHONPATH set to `packagePath`.
  PythonProbe(const std::string& python, const std::string& script, const std::string& packagePath);
  PythonProbe(const PythonProbe&) = delete;
  PythonProbe& operator=(const PythonProbe&) = delete;
  // Ends its input, so that it ends, and waits for it.
  ~PythonProbe();

  // Writes `command` as a line and gives the line answered (without its line feed); empty
  // when the probe has gone.
  std::string Ask(const std::string& command);

 private:
  pid_t pid_ = -1;
  int input_ = -1;   // the probe's standard input
  int output_ = -1;  // its standard output
};

}  // namespace bench_python

#endif
