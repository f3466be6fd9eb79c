// The controller's side of one named pipe: every host that opens it gets an instance of its
// own, and a few more instances always listen for the next hosts.
#ifndef SIM_WINDOWS_PIPE_SERVER_H
#define SIM_WINDOWS_PIPE_SERVER_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class PipeServer {
 public:
  // Instances at most, connected or listening; when all are connected an open finds the
  // pipe busy. (Two pipes' worth of them and the stop event fit one wait.)
  static constexpr std::size_t kMostInstances = 20;
  // Instances kept listening. A host connects to one before the server has seen the
  // connection, so this many opens in a row (a host that closes and opens again, or opens
  // anew while its old handles stay open) find an instance at once.
  static constexpr std::size_t kListening = 4;

  // Creates the pipe `path` (\\.\pipe\...) and its first listening instance. Fails, with
  // `error` set, when another process serves a pipe of that name already.
  static std::unique_ptr<PipeServer> Create(const std::string& path, std::string& error);

  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;
  // Disconnects every host, which makes their waiting and later transfers fail, and closes
  // every instance.
  ~PipeServer();

  // The events of the pending operations, one per instance, for a wait on all of them.
  void AppendEvents(std::vector<HANDLE>& events) const;
  std::size_t Events() const { return instances_.size(); }

  // Finishes the operation of the instance whose event, `index` in the order of
  // AppendEvents, is set: a host that connected, bytes a host wrote (appended to
  // `received`), a host that went; `host` receives that host's connection (see
  // StillConnected), 0 when the instance had none. False, with `error` set, when no instance
  // can listen any more.
  bool CompleteAt(std::size_t index, std::string& received, std::uint64_t& host,
                  std::string& error);
  // Whether the host of connection `host` is still connected: false once it has closed its
  // end, even while bytes it wrote are still to be read.
  bool StillConnected(std::uint64_t host) const;

  // Puts all of `bytes` on the instance of the host that connected last, waiting up to
  // `boundMs` for room. False when no host is connected or the bytes did not all go in time.
  bool Send(std::string_view bytes, DWORD boundMs);

  // Ends the connection of the host that connected last, as a driver ends a read that has
  // waited its time-out: the host's waiting read, and every later transfer of its handle,
  // fails. Another instance listens in its place. False, with `error` set, when none can.
  bool EndLastHost(std::string& error);

  // Hosts connected now.
  std::size_t Hosts() const;

 private:
  struct Instance;

  explicit PipeServer(std::string path);
  bool Listen(bool first, std::string& error);
  // The instance of the host that connected last; the end when no host is connected.
  std::vector<std::unique_ptr<Instance>>::iterator LastHost();
  void StartRead(Instance& instance);
  // False when the instance is done with (its host went, or it could not connect).
  bool Complete(Instance& instance, std::string& received);

  std::string path_;
  std::vector<std::unique_ptr<Instance>> instances_;
  std::uint64_t connections_ = 0;
};

}  // namespace sim

#endif
