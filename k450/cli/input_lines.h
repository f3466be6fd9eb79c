// Standard input as lines, read by a thread of its own: the program waits for a line a
// little at a time, so that an interrupt is taken while nothing is typed. The thread reads
// with the system's own calls, not through stdio, so the program's end never waits for it.
#ifndef K450_CLI_INPUT_LINES_H
#define K450_CLI_INPUT_LINES_H

#include <memory>
#include <string>

namespace k450_cli {

struct InputWait {
  enum class Outcome { kLine, kEnd, kNothingYet };
  Outcome outcome = Outcome::kNothingYet;
  std::string line;  // without its line end ("\n" or "\r\n")
};

class InputLines {
 public:
  // Starts reading. Hold the interrupts first: the reading thread takes the signal mask of
  // the thread that starts it.
  InputLines();
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;
  // Leaves the thread to the program's end (it may stand in a read that nothing ends).
  ~InputLines();

  // Waits up to `seconds` for the next line, or the end of the input (Ctrl+D on a terminal,
  // Ctrl+Z on Windows, a read that fails).
  InputWait Next(double seconds);

 private:
  struct Queue;
  std::shared_ptr<Queue> queue_;
};

}  // namespace k450_cli

#endif
