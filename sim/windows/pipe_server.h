// The controller's side of one named pipe: every host that opens it gets an instance of its
// own, and a few more instances always listen for the next hosts. Nothing here waits: every
// transfer is overlapped, and its end is one of the events the serve loop waits on.
#ifndef SIM_WINDOWS_PIPE_SERVER_H
#define SIM_WINDOWS_PIPE_SERVER_H

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class PipeServer {
 public:
  // Instances at most, connected or listening; when all are connected an open finds the
  // pipe busy.
  static constexpr std::size_t kMostInstances = 15;
  // Instances kept listening. A host connects to one before the server has seen the
  // connection, so this many opens in a row (a host that closes and opens again, or opens
  // anew while its old handles stay open) find an instance at once.
  static constexpr std::size_t kListening = 4;
  // Each instance has one event for its connect or read and one for a write on its way:
  // two pipes' worth, with the stop event, fit one wait.
  static constexpr std::size_t kMostEvents = 2 * kMostInstances;

  // How long bytes may wait for room on a host's instance before they are dropped.
  static constexpr std::chrono::milliseconds kWriteBound{1000};

  using Time = std::chrono::steady_clock::time_point;

  // Creates the pipe `path` (\\.\pipe\...) and its first listening instances. Fails, with
  // `error` set, when another process serves a pipe of that name already.
  static std::unique_ptr<PipeServer> Create(const std::string& path, std::string& error);

  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;
  // Disconnects every host, which makes their waiting and later transfers fail, and closes
  // every instance.
  ~PipeServer();

  // The events of the operations on their way, for a wait on all of them: one per instance
  // for its connect or read, then one per instance that has a write on its way.
  void AppendEvents(std::vector<HANDLE>& events) const;
  std::size_t Events() const;

  // What the operation that finished was.
  struct Finished {
    enum class What { kNothing, kConnected, kBytes, kGone };
    What what = What::kNothing;
    std::uint64_t connection = 0;  // the host's connection it was about
    std::string bytes;             // kBytes: what the host wrote
  };
  // Finishes the operation whose event, `index` in the order of AppendEvents, is set: a host
  // that connected, bytes a host wrote, a host that went, or a write that has gone out (of
  // which the caller hears nothing). False, with `error` set, when no instance can listen
  // any more.
  bool CompleteAt(std::size_t index, Finished& finished, std::string& error);

  // The process on the other end of connection `connection`; 0 when it is not known.
  DWORD ClientProcess(std::uint64_t connection) const;
  // The connection that process `process` made last and still holds; 0 when none.
  std::uint64_t NewestConnectionOf(DWORD process) const;
  // Whether connection `connection` has an instance: it has not been ended, and the server
  // has not seen its host go.
  bool Holds(std::uint64_t connection) const;
  // Whether the host of connection `connection` is still connected: false once it has
  // closed its end, even while bytes it wrote are still to be read.
  bool StillConnected(std::uint64_t connection) const;

  // Puts `bytes` on their way to the host of connection `connection`, after those still on
  // their way to it. False when it is not connected.
  bool Send(std::uint64_t connection, std::string_view bytes);
  // When the oldest write still on its way reaches its bound; nothing when none is.
  std::optional<Time> NextWriteBound() const;
  // Drops the bytes of every host whose write has waited its bound at `now`: the host reads
  // none of them, as on the wire.
  void DropStalledWrites(Time now);

  // Ends connection `connection`, as a driver ends a read that has waited its time-out: the
  // host's waiting read, and every later transfer of its handle, fails. Another instance
  // listens in its place. Nothing to do when there is no such connection. False, with
  // `error` set, when no instance can listen any more.
  bool End(std::uint64_t connection, std::string& error);

  // Hosts connected now.
  std::size_t Hosts() const;

 private:
  struct Instance;
  using Instances = std::vector<std::unique_ptr<Instance>>;

  explicit PipeServer(std::string path);
  bool Listen(bool first, std::string& error);
  Instances::const_iterator Find(std::uint64_t connection) const;
  void StartRead(Instance& instance);
  void StartWrite(Instance& instance);
  void FinishWrite(Instance& instance);
  // False when the instance is done with (its host went, or it could not connect).
  bool Complete(Instance& instance, Finished& finished);
  bool KeepListening(std::string& error);

  std::string path_;
  Instances instances_;
  std::uint64_t connections_ = 0;
};

}  // namespace sim

#endif
