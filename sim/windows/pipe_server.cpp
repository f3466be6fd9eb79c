#include "pipe_server.h"

#include <algorithm>

namespace sim {
namespace {

constexpr DWORD kBufferSize = 4096;

std::string ErrorText(const std::string& what, DWORD code) {
  return what + ": Windows error " + std::to_string(code);
}

// Waits for an operation that is over or cancelled to be done with `operation` and its
// buffer, which the system may write into until then.
void AwaitEnd(HANDLE pipe, OVERLAPPED& operation) {
  DWORD ignored = 0;
  GetOverlappedResult(pipe, &operation, &ignored, TRUE);
}

}  // namespace

// One instance of the pipe: first the wait for a host to connect, then, while the host
// stays, one read after another, and the writes to the host one after another beside them.
struct PipeServer::Instance {
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() {
    if (pipe != INVALID_HANDLE_VALUE) {
      if (inFlight || writing) {
        CancelIoEx(pipe, nullptr);
        if (inFlight) AwaitEnd(pipe, pending);
        if (writing) AwaitEnd(pipe, write);
      }
      // Disconnecting ends the host's side at once: its transfers fail from now on.
      DisconnectNamedPipe(pipe);
      CloseHandle(pipe);
    }
    if (event != nullptr) CloseHandle(event);
    if (writeEvent != nullptr) CloseHandle(writeEvent);
  }

  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;  // set when the connect or the read is over
  OVERLAPPED pending{};
  bool inFlight = false;    // `pending` belongs to the system until the operation is over
  bool finishedOk = false;  // the result of an operation that finished without going out
  bool connected = false;
  std::uint64_t connection = 0;  // the order in which hosts connected
  DWORD process = 0;             // the host's process; 0 when not known
  char buffer[kBufferSize];

  HANDLE writeEvent = nullptr;  // set when the write is over
  OVERLAPPED write{};
  bool writing = false;  // `write` and `outgoing` belong to the system until it is over
  std::string outgoing;  // the bytes of the write on its way
  std::string queued;    // the bytes that go with the next write
  Time writeBound{};
};

std::unique_ptr<PipeServer> PipeServer::Create(const std::string& path, std::string& error) {
  std::unique_ptr<PipeServer> server(new PipeServer(path));
  if (!server->Listen(true, error)) return nullptr;
  for (std::size_t more = 1; more < kListening; ++more) {
    if (!server->Listen(false, error)) return nullptr;
  }
  return server;
}

PipeServer::PipeServer(std::string path) : path_(std::move(path)) {}

PipeServer::~PipeServer() = default;

bool PipeServer::Listen(bool first, std::string& error) {
  auto instance = std::make_unique<Instance>();
  // The first instance claims the name: a second simulator of the same name fails here.
  const DWORD firstFlag = first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0;
  instance->pipe =
      CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | firstFlag,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                       PIPE_UNLIMITED_INSTANCES, kBufferSize, kBufferSize, 0, nullptr);
  if (instance->pipe == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    error = first && (code == ERROR_ACCESS_DENIED || code == ERROR_PIPE_BUSY)
                ? "the pipe " + path_ + " is being served already"
                : ErrorText("cannot create the pipe " + path_, code);
    return false;
  }
  instance->event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  instance->writeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (instance->event == nullptr || instance->writeEvent == nullptr) {
    error = ErrorText("cannot create an event", GetLastError());
    return false;
  }
  instance->pending.hEvent = instance->event;
  if (ConnectNamedPipe(instance->pipe, &instance->pending) != 0) {
    instance->inFlight = true;  // finished at once; the event is set
  } else {
    const DWORD code = GetLastError();
    if (code == ERROR_IO_PENDING) {
      instance->inFlight = true;
    } else {
      // A host that connected between creation and this call is connected already.
      instance->finishedOk = code == ERROR_PIPE_CONNECTED;
      SetEvent(instance->event);
    }
  }
  instances_.push_back(std::move(instance));
  return true;
}

bool PipeServer::KeepListening(std::string& error) {
  for (std::size_t listening = instances_.size() - Hosts();
       listening < kListening && instances_.size() < kMostInstances; ++listening) {
    if (!Listen(false, error)) return false;
  }
  return true;
}

void PipeServer::StartRead(Instance& instance) {
  instance.pending = OVERLAPPED{};
  instance.pending.hEvent = instance.event;  // ReadFile clears it as the read begins
  if (ReadFile(instance.pipe, instance.buffer, kBufferSize, nullptr, &instance.pending) != 0 ||
      GetLastError() == ERROR_IO_PENDING) {
    instance.inFlight = true;  // done at once or later, the event tells
  } else {
    instance.inFlight = false;
    instance.finishedOk = false;  // the host has gone already
    SetEvent(instance.event);
  }
}

bool PipeServer::Complete(Instance& instance, Finished& finished) {
  bool ok = instance.finishedOk;
  DWORD count = 0;
  if (instance.inFlight) {
    ok = GetOverlappedResult(instance.pipe, &instance.pending, &count, FALSE) != 0;
    instance.inFlight = false;
  }
  if (!ok) {
    // The connect failed, or the host went.
    if (instance.connected) finished = Finished{Finished::What::kGone, instance.connection, {}};
    return false;
  }
  if (instance.connected) {
    if (count > 0) {
      finished = Finished{Finished::What::kBytes, instance.connection,
                          std::string(instance.buffer, count)};
    }
  } else {
    instance.connected = true;
    instance.connection = ++connections_;
    ULONG process = 0;
    if (GetNamedPipeClientProcessId(instance.pipe, &process) != 0) instance.process = process;
    finished = Finished{Finished::What::kConnected, instance.connection, {}};
  }
  StartRead(instance);
  return true;
}

bool PipeServer::CompleteAt(std::size_t index, Finished& finished, std::string& error) {
  finished = Finished{};
  if (index >= instances_.size()) {
    // A write has gone out: the next one, if any, follows it.
    std::size_t writes = index - instances_.size();
    for (const auto& instance : instances_) {
      if (instance->writing && writes-- == 0) {
        FinishWrite(*instance);
        break;
      }
    }
    return true;
  }
  const auto at = instances_.begin() + static_cast<std::ptrdiff_t>(index);
  if (!Complete(**at, finished)) {
    instances_.erase(at);
  } else if (finished.what == Finished::What::kBytes) {
    // The wait reports the first event that is set: a host that was just served goes last,
    // so that one that writes without a pause cannot keep the others waiting.
    std::rotate(at, at + 1, instances_.end());
  }
  return KeepListening(error);
}

void PipeServer::StartWrite(Instance& instance) {
  instance.outgoing.swap(instance.queued);
  instance.queued.clear();
  instance.write = OVERLAPPED{};
  instance.write.hEvent = instance.writeEvent;  // WriteFile clears it as the write begins
  const auto size = static_cast<DWORD>(instance.outgoing.size());
  if (WriteFile(instance.pipe, instance.outgoing.data(), size, nullptr, &instance.write) != 0 ||
      GetLastError() == ERROR_IO_PENDING) {
    instance.writing = true;  // done at once or later, the event tells
    instance.writeBound = std::chrono::steady_clock::now() + kWriteBound;
  } else {
    instance.outgoing.clear();  // the host has gone: the bytes go nowhere
  }
}

void PipeServer::FinishWrite(Instance& instance) {
  AwaitEnd(instance.pipe, instance.write);  // over already: its event is set
  instance.writing = false;
  instance.outgoing.clear();
  if (!instance.queued.empty()) StartWrite(instance);
}

bool PipeServer::Send(std::uint64_t connection, std::string_view bytes) {
  const auto found = Find(connection);
  if (found == instances_.end()) return false;
  Instance& instance = **found;
  instance.queued.append(bytes);
  if (!instance.writing) StartWrite(instance);
  return true;
}

std::optional<PipeServer::Time> PipeServer::NextWriteBound() const {
  std::optional<Time> next;
  for (const auto& instance : instances_) {
    if (instance->writing && (!next || instance->writeBound < *next)) next = instance->writeBound;
  }
  return next;
}

void PipeServer::DropStalledWrites(Time now) {
  for (const auto& instance : instances_) {
    if (!instance->writing || now < instance->writeBound) continue;
    CancelIoEx(instance->pipe, &instance->write);  // the host reads nothing: the rest is dropped
    AwaitEnd(instance->pipe, instance->write);
    instance->writing = false;
    instance->outgoing.clear();
    instance->queued.clear();
  }
}

bool PipeServer::End(std::uint64_t connection, std::string& error) {
  const auto found = Find(connection);
  if (found == instances_.end()) return true;
  instances_.erase(found);  // cancels its transfers, disconnects the host, closes the instance
  return KeepListening(error);
}

PipeServer::Instances::const_iterator PipeServer::Find(std::uint64_t connection) const {
  return std::find_if(instances_.begin(), instances_.end(), [connection](const auto& instance) {
    return instance->connected && instance->connection == connection;
  });
}

DWORD PipeServer::ClientProcess(std::uint64_t connection) const {
  const auto found = Find(connection);
  return found == instances_.end() ? 0 : (*found)->process;
}

std::uint64_t PipeServer::NewestConnectionOf(DWORD process) const {
  std::uint64_t newest = 0;
  for (const auto& instance : instances_) {
    if (instance->connected && instance->process == process) {
      newest = std::max(newest, instance->connection);
    }
  }
  return newest;
}

bool PipeServer::Holds(std::uint64_t connection) const {
  return connection != 0 && Find(connection) != instances_.end();
}

bool PipeServer::StillConnected(std::uint64_t connection) const {
  const auto found = Find(connection);
  // Fails with a broken pipe once the host has closed its end.
  return found != instances_.end() &&
         PeekNamedPipe((*found)->pipe, nullptr, 0, nullptr, nullptr, nullptr) != 0;
}

void PipeServer::AppendEvents(std::vector<HANDLE>& events) const {
  for (const auto& instance : instances_) events.push_back(instance->event);
  for (const auto& instance : instances_) {
    if (instance->writing) events.push_back(instance->writeEvent);
  }
}

std::size_t PipeServer::Events() const {
  return instances_.size() + static_cast<std::size_t>(std::count_if(
                                 instances_.begin(), instances_.end(),
                                 [](const auto& instance) { return instance->writing; }));
}

std::size_t PipeServer::Hosts() const {
  return static_cast<std::size_t>(
      std::count_if(instances_.begin(), instances_.end(),
                    [](const auto& instance) { return instance->connected; }));
}

}  // namespace sim
