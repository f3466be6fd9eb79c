#include "pipe_server.h"

namespace sim {
namespace {

constexpr DWORD kBufferSize = 4096;

std::string ErrorText(const std::string& what, DWORD code) {
  return what + ": Windows error " + std::to_string(code);
}

}  // namespace

// One instance of the pipe with its one pending operation: first the wait for a host to
// connect, then, while the host stays, one read after another.
struct PipeServer::Instance {
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() {
    if (pipe != INVALID_HANDLE_VALUE) {
      if (inFlight) {
        // The system writes into `pending` and `buffer` until the operation is over.
        CancelIoEx(pipe, &pending);
        DWORD ignored = 0;
        GetOverlappedResult(pipe, &pending, &ignored, TRUE);
      }
      // Disconnecting ends the host's side at once: its transfers fail from now on.
      DisconnectNamedPipe(pipe);
      CloseHandle(pipe);
    }
    if (event != nullptr) CloseHandle(event);
    if (writeEvent != nullptr) CloseHandle(writeEvent);
  }

  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;  // set when the pending operation is over
  OVERLAPPED pending{};
  bool inFlight = false;    // `pending` belongs to the system until the operation is over
  bool finishedOk = false;  // the result of an operation that finished without going out
  bool connected = false;
  std::uint64_t connection = 0;  // the order in which hosts connected
  HANDLE writeEvent = nullptr;
  char buffer[kBufferSize];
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

bool PipeServer::Complete(Instance& instance, std::string& received) {
  bool ok = instance.finishedOk;
  DWORD count = 0;
  if (instance.inFlight) {
    ok = GetOverlappedResult(instance.pipe, &instance.pending, &count, FALSE) != 0;
    instance.inFlight = false;
  }
  if (!ok) return false;  // the connect failed, or the host went
  if (instance.connected) {
    received.append(instance.buffer, count);
  } else {
    instance.connected = true;
    instance.connection = ++connections_;
  }
  StartRead(instance);
  return true;
}

bool PipeServer::CompleteAt(std::size_t index, std::string& received, std::uint64_t& host,
                            std::string& error) {
  host = 0;
  if (index < instances_.size()) {
    const bool stays = Complete(*instances_[index], received);
    if (instances_[index]->connected) host = instances_[index]->connection;
    if (!stays) instances_.erase(instances_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  for (std::size_t listening = instances_.size() - Hosts();
       listening < kListening && instances_.size() < kMostInstances; ++listening) {
    if (!Listen(false, error)) return false;
  }
  return true;
}

std::vector<std::unique_ptr<PipeServer::Instance>>::iterator PipeServer::LastHost() {
  auto last = instances_.end();
  for (auto it = instances_.begin(); it != instances_.end(); ++it) {
    if ((*it)->connected && (last == instances_.end() || (*it)->connection > (*last)->connection)) {
      last = it;
    }
  }
  return last;
}

bool PipeServer::Send(std::string_view bytes, DWORD boundMs) {
  const auto last = LastHost();
  if (last == instances_.end()) return false;
  Instance* const target = last->get();
  OVERLAPPED writing{};
  writing.hEvent = target->writeEvent;  // WriteFile clears it as the write begins
  const auto size = static_cast<DWORD>(bytes.size());
  const bool atOnce = WriteFile(target->pipe, bytes.data(), size, nullptr, &writing) != 0;
  if (!atOnce && GetLastError() != ERROR_IO_PENDING) return false;
  if (!atOnce && WaitForSingleObject(target->writeEvent, boundMs) != WAIT_OBJECT_0) {
    CancelIoEx(target->pipe, &writing);  // the host reads nothing: the rest is dropped
  }
  DWORD written = 0;
  return GetOverlappedResult(target->pipe, &writing, &written, TRUE) != 0 && written == size;
}

bool PipeServer::EndLastHost(std::string& error) {
  const auto last = LastHost();
  if (last == instances_.end()) return true;
  instances_.erase(last);  // cancels its read, disconnects the host and closes the instance
  return Listen(false, error);
}

bool PipeServer::StillConnected(std::uint64_t host) const {
  for (const auto& instance : instances_) {
    if (instance->connected && instance->connection == host) {
      // Fails with a broken pipe once the host has closed its end.
      return PeekNamedPipe(instance->pipe, nullptr, 0, nullptr, nullptr, nullptr) != 0;
    }
  }
  return false;
}

void PipeServer::AppendEvents(std::vector<HANDLE>& events) const {
  for (const auto& instance : instances_) events.push_back(instance->event);
}

std::size_t PipeServer::Hosts() const {
  std::size_t hosts = 0;
  for (const auto& instance : instances_) {
    if (instance->connected) ++hosts;
  }
  return hosts;
}

}  // namespace sim
