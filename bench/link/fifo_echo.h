// The floor of a query and its reply: two FIFOs between this process and a forked child
// that answers every line with fixed bytes, plain blocking reads and writes on both sides.
// The child answers the lines with the replies given, in turn, starting again after the
// last.
#ifndef BENCH_LINK_FIFO_ECHO_H
#define BENCH_LINK_FIFO_ECHO_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench_link {

class FifoEcho {
 public:
  // Makes the FIFOs in a fresh private directory and starts the answering child; throws
  // when it cannot.
  explicit FifoEcho(const std::string& reply) : FifoEcho(std::vector<std::string>{reply}) {}
  explicit FifoEcho(const std::vector<std::string>& replies);
  FifoEcho(const FifoEcho&) = delete;
  FifoEcho& operator=(const FifoEcho&) = delete;
  // Closes this side's ends (the child sees the end and leaves), collects the child and
  // removes the FIFOs.
  ~FifoEcho();

  // Writes `query` and reads into `reply` up to and including the carriage return.
  bool Ask(const std::string& query, std::string& reply);

 private:
  std::string directory_;
  pid_t child_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

}  // namespace bench_link

#endif
