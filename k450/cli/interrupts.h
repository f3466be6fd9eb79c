// Ctrl+C and the termination signals during a wait, a jog, watch or term. Once held, SIGINT
// and SIGTERM (on Windows Ctrl+C, Ctrl+Break and the console's close) no longer end the
// program where it stands: the program takes them between its exchanges with the controller,
// sends the stop command and then ends with the status the interrupt asks for. Nothing runs
// in a signal handler but the noting of the interrupt.
#ifndef K450_CLI_INTERRUPTS_H
#define K450_CLI_INTERRUPTS_H

namespace k450_cli {

// From now on interrupts wait to be taken. A signal ignored when the program started (as
// nohup leaves SIGHUP, or a shell SIGINT for a job in the background) stays ignored.
void HoldInterrupts();

// Waits up to `seconds` (0: only looks) for an interrupt: the exit status it asks for
// (kInterrupted for SIGINT, kTerminated for SIGTERM, 128 + the number for SIGHUP), or 0
// when none came. Once one has come, every later call gives it again at once.
int AwaitInterrupt(double seconds);

// Tells a console that is being closed (Windows) that the stop command has gone out.
void InterruptHandled();

}  // namespace k450_cli

#endif
