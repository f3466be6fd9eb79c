/* k450.h: scripting the K450 six-axis stage controller.

   libk450 (libk450.so on Linux, K450.DLL on Windows) opens the first K450 controller
   through the transport library STGLINK, which it loads by file name when a controller is
   first opened, and speaks the controller's command language to it: the lines that the
   operator panel STGPANEL sends, read the way the panel reads their replies.

   Conventions
   - Every call returns an int32_t result: K450_OK (0) for success, or one of the negative
     K450_E_ codes below. k450_result_text names a result; k450_last_detail gives the
     calling thread's detail of its last failure (the line sent, the reply read, the axis,
     the size a buffer needs).
   - Axes are numbered 1 to 6 for X, Y, Z, U, V and W.
   - Texts go out through caller-owned buffers: `text` with room for `size` bytes, the
     terminating zero included. A buffer too small gets nothing and the call returns
     K450_E_BUFFER with the size needed in the detail.
   - Output arguments that are pointers may be NULL where a call says so; otherwise a NULL
     pointer is a bad argument.
   - Positions and pulse counts are 32-bit pulse counts, positive towards CW.
   - Timeouts are seconds as a double: K450_TIMEOUT_DEFAULT for the library's own bound,
     K450_TIMEOUT_NONE for none, a positive value for that bound.
   - Threads: any thread may call. The calls on one handle exchange one line (and its reply)
     at a time; a wait holds nothing between its polls, so a k450_stop or k450_cancel from
     another thread goes out within one exchange.
   - Calling convention: K450_CALL, stdcall on 32-bit Windows (undecorated names, fixed
     ordinals, from k450.def), the platform's C convention elsewhere.

   One program on one controller: while a handle is open, no other program (another script,
   the panel) can open the controller; the system frees it when the program ends, however
   it ends. */
#ifndef K450_H
#define K450_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define K450_CALL __stdcall
#else
#define K450_CALL
#endif

/* Results. */
#define K450_OK 0
#define K450_E_LIBRARY (-1)       /* STGLINK or one of its functions cannot be bound */
#define K450_E_NO_CONTROLLER (-2) /* no controller found, or it does not answer "*IDN?" */
#define K450_E_NOT_K4 (-3)        /* the controller is not of the K4 series */
#define K450_E_IN_USE (-4)        /* another program holds the controller */
#define K450_E_SEND (-5)          /* a line could not be sent */
#define K450_E_NO_REPLY (-6)      /* no whole reply within the deadline */
#define K450_E_ARGUMENT (-7)      /* an axis, count, method, profile value or pointer refused */
#define K450_E_BUFFER (-8)        /* a buffer too small; the detail gives the size needed */
#define K450_E_LIMIT (-9)         /* a move ended on a limit sensor or a software limit */
#define K450_E_NOT_STARTED (-10)  /* the controller did not start the move */
#define K450_E_TIMEOUT (-11)      /* a wait timed out; the stop command has been sent */
#define K450_E_CANCELLED (-12)    /* a wait was cancelled; the stop command has been sent */
#define K450_E_NOT_OPEN (-13)     /* the handle is not that of an open controller */

/* Timeouts. */
#define K450_TIMEOUT_DEFAULT (-1.0)
#define K450_TIMEOUT_NONE (0.0)

/* Directions of a jog. */
#define K450_CW 1
#define K450_CCW (-1)

/* Status flags (k450_status), each a bit of `flags`. */
#define K450_STATUS_SELECTABLE 1      /* SB3 bit 0: the axis can be selected */
#define K450_STATUS_MOVING 2          /* SB1 bit 6 or bit 4: the axis moves */
#define K450_STATUS_ORIGIN_RETURN 4   /* SB1 bit 4: it returns to its origin */
#define K450_STATUS_CW_LIMIT 8        /* SB2 bit 0 alone: on the CW limit sensor */
#define K450_STATUS_CCW_LIMIT 16      /* SB2 bit 1 alone: on the CCW limit sensor */
#define K450_STATUS_CW_SOFT_LIMIT 32  /* SB2 bit 2: on the CW software limit */
#define K450_STATUS_CCW_SOFT_LIMIT 64 /* SB2 bit 3: on the CCW software limit */
#define K450_STATUS_DISCONNECTED 128  /* SB2 bits 0 and 1 together: no stage connected */

/* The longest text a call gives, terminating zero included, except k450_query's reply. */
#define K450_TEXT_SIZE 256

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version, such as "1.0.0". */
int32_t K450_CALL k450_version(char* text, int32_t size);
/* The name of a result, such as "no reply within the deadline". */
int32_t K450_CALL k450_result_text(int32_t result, char* text, int32_t size);
/* The calling thread's detail of its last failure; empty after a success. */
int32_t K450_CALL k450_last_detail(char* text, int32_t size);

/* Opens the first controller: binds STGLINK, finds and opens the controller, claims it for
   this program and checks that its reply to "*IDN?" begins with "VELTRA,K4". `handle`
   receives a handle for the calls below. K450_E_IN_USE when it is open already, in this
   program or another. */
int32_t K450_CALL k450_open(int32_t* handle);
/* Closes the controller; waits in progress end as cancelled. Moves under way run on, except
   a jog (k450_jog). */
int32_t K450_CALL k450_close(int32_t handle);
/* The controller's reply to "*IDN?" at open. */
int32_t K450_CALL k450_identity(int32_t handle, char* text, int32_t size);

/* Sends one line as it stands (the library adds the carriage return) and reads nothing; a
   reply it gets (a line with "?") is dropped before the next query, never read as its reply.
   A line may not hold a carriage return (K450_E_ARGUMENT), nor may k450_query's. */
int32_t K450_CALL k450_send(int32_t handle, const char* line);
/* Sends one line and reads its reply, without the carriage return, into `reply`. */
int32_t K450_CALL k450_query(int32_t handle, const char* line, char* reply, int32_t size);

/* The axis's status registers (SB3, SB1, SB2 read in that order, as 32-bit, 16-bit and
   16-bit integers), the K450_STATUS_ flags they give, and the text the panel shows for
   them (empty where the panel keeps what it showed before). Any of `flags`, `sb1`, `sb2`,
   `sb3` and `text` may be NULL. */
int32_t K450_CALL k450_status(int32_t handle, int32_t axis, int32_t* flags, int32_t* sb1,
                              int32_t* sb2, int32_t* sb3, char* text, int32_t size);
/* The axis's position count. */
int32_t K450_CALL k450_position(int32_t handle, int32_t axis, int32_t* position);
/* Presets the axis's position count without moving it. */
int32_t K450_CALL k450_set_position(int32_t handle, int32_t axis, int32_t position);

/* The drive profile of the axis's moves: initial speed (pulses per second, 1 to 9999),
   acceleration rate (1 to 9999) and driving speed (pulses per second, 1 to 999999), the
   panel's checks. Until set: 100, 10 and 1000, the panel's start values. */
int32_t K450_CALL k450_set_profile(int32_t handle, int32_t axis, int32_t initial, int32_t rate,
                                   int32_t speed);
int32_t K450_CALL k450_profile(int32_t handle, int32_t axis, int32_t* initial, int32_t* rate,
                               int32_t* speed);

/* Moves the axis by `pulses` (-99999999 to 99999999; 0 sends nothing) with its profile.
   With `wait` nonzero, waits as k450_wait does with `timeout` and puts the position reached
   in `position` (which may be NULL); K450_TIMEOUT_DEFAULT bounds the wait by the time the
   move takes with its profile, times 1.5, plus 2 seconds. With `wait` 0, returns once the
   line has gone; `timeout` is kept for a later k450_wait. An axis that moves already starts
   no other move: nothing is sent, and the result is K450_E_NOT_STARTED (also for k450_move_to,
   k450_home and k450_jog). */
int32_t K450_CALL k450_move_by(int32_t handle, int32_t axis, int32_t pulses, int32_t wait,
                               double timeout, int32_t* position);
/* Moves the axis to `target`: by the difference from the position read first, as
   k450_move_by moves. */
int32_t K450_CALL k450_move_to(int32_t handle, int32_t axis, int32_t target, int32_t wait,
                               double timeout, int32_t* position);
/* Returns the axis to its origin by origin-return method `method` (1 to 12), with its
   profile; waits as k450_move_by does. K450_TIMEOUT_DEFAULT sets no bound. */
int32_t K450_CALL k450_home(int32_t handle, int32_t axis, int32_t method, int32_t wait,
                            double timeout, int32_t* position);
/* Starts the axis moving continuously, K450_CW or K450_CCW, with its profile, until the
   stop command. Returns once the line has gone. A jog runs only while the program holds it:
   k450_close sends the stop command when a jog went out through the handle and no stop
   command since. */
int32_t K450_CALL k450_jog(int32_t handle, int32_t axis, int32_t direction);
/* Sends the stop command: every axis stops. */
int32_t K450_CALL k450_stop(int32_t handle);

/* Whether the axis moves (`moving` 1 or 0), from its status. */
int32_t K450_CALL k450_axis_moving(int32_t handle, int32_t axis, int32_t* moving);
/* Whether any axis moves, from the motion query "MotionAll?". */
int32_t K450_CALL k450_any_moving(int32_t handle, int32_t* moving);

/* Waits until the axis has stopped, polling its status, and puts its position in `position`
   (which may be NULL). For the last move that this handle started on the axis, K450_OK
   when it ran, K450_E_LIMIT when it ended on a limit sensor or a software limit, and
   K450_E_NOT_STARTED when neither its position nor its status changed. `timeout`:
   K450_TIMEOUT_DEFAULT for the bound given when the move started. A wait that times out
   (K450_E_TIMEOUT), is cancelled (K450_E_CANCELLED) or loses the controller (K450_E_SEND,
   K450_E_NO_REPLY) sends the stop command before it returns. */
int32_t K450_CALL k450_wait(int32_t handle, int32_t axis, double timeout, int32_t* position);
/* One poll of the wait: `done` receives 1 when the wait has ended, the axis stopped (the
   result and `position` then as k450_wait gives them, K450_E_TIMEOUT, K450_E_CANCELLED and a
   lost controller included), else 0 with K450_OK. It never blocks for
   longer than one exchange, so a caller with its own loop (a language that must see its
   interrupts) can wait poll by poll; the bound of the move's wait and a cancel apply as in
   k450_wait. */
int32_t K450_CALL k450_wait_poll(int32_t handle, int32_t axis, int32_t* done, int32_t* position);
/* Ends every wait in progress on the handle, in any thread, as cancelled; a loop of
   k450_wait_poll waits from its first poll after the move started. It takes locks, so it is
   not for a signal handler: call it from a thread, or end a poll loop on the signal. */
int32_t K450_CALL k450_cancel(int32_t handle);

#ifdef __cplusplus
}
#endif

#endif
