// The identity query and its reply under Wine: through STGLINK.DLL against k450sim.exe,
// beside the same bytes over a bare pair of named pipes between this program and a copy of
// it, in one run. Self-timing (Google Benchmark is not built for Windows here): repetitions
// of the two interleaved, medians per round trip and their ratio.
//
// usage: bench_wine_roundtrip.exe [--repetitions R] [--iterations N]
// (bench_wine_roundtrip.exe --peer NAME is the bare pipes' other end.)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "k450sim_process.h"
#include "median.h"
#include "stglink_library.h"

namespace {

using bench_wine::Median;

constexpr char kQuery[] = "*IDN?\r";
constexpr char kReply[] = "VELTRA,K450,SIM,1.0\r";

// The driver ends the peer's standard input when it is done; the peer then ends at once.
DWORD WINAPI EndWithInput(void*) {
  char buffer[64];
  DWORD got = 0;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
  }
  ExitProcess(0);
}

// The bare pipes' other end: answers every line with the simulator's identity reply.
int RunPeer(const std::string& name) {
  const std::string base = "\\\\.\\pipe\\bench-bare-" + name;
  HANDLE pipes[2];
  for (int i = 0; i < 2; ++i) {
    pipes[i] = CreateNamedPipeA((base + (i == 0 ? "\\PIPE00" : "\\PIPE01")).c_str(),
                                PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                                1, 4096, 4096, 0, nullptr);
    if (pipes[i] == INVALID_HANDLE_VALUE) {
      std::fprintf(stderr, "peer: cannot create %s: Windows error %lu\n", base.c_str(),
                   GetLastError());
      return 1;
    }
  }
  CreateThread(nullptr, 0, EndWithInput, nullptr, 0, nullptr);
  std::printf("%s\n", base.c_str());
  std::fflush(stdout);
  for (HANDLE pipe : pipes) ConnectNamedPipe(pipe, nullptr);
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(pipes[0], buffer, sizeof buffer, &got, nullptr) != 0) {
    for (DWORD i = 0; i < got; ++i) {
      DWORD written = 0;
      if (buffer[i] == '\r') WriteFile(pipes[1], kReply, sizeof kReply - 1, &written, nullptr);
    }
  }
  return 0;
}

// One way of sending the query and collecting its reply up to the carriage return.
struct Link {
  virtual ~Link() = default;
  virtual bool Write(const char* bytes, DWORD count) = 0;
  virtual bool Read(char* bytes, DWORD count, DWORD& got) = 0;

  bool RoundTrip() {
    if (!Write(kQuery, sizeof kQuery - 1)) return false;
    char reply[sizeof kReply];
    std::size_t have = 0;
    while (have == 0 || reply[have - 1] != '\r') {
      char piece[256];
      DWORD got = 0;
      if (!Read(piece, sizeof piece, got) || have + got > sizeof kReply - 1) return false;
      std::memcpy(reply + have, piece, got);
      have += got;
    }
    return have == sizeof kReply - 1 && std::memcmp(reply, kReply, have) == 0;
  }
};

struct StglinkLink : Link {
  explicit StglinkLink(const wine_test::StglinkLibrary& library) : stglink(library) {}
  bool Write(const char* bytes, DWORD count) override {
    STGLINK_DWORD written = 0;
    return stglink.write(bytes, count, &written) != 0 && written == count;
  }
  bool Read(char* bytes, DWORD count, DWORD& got) override {
    STGLINK_DWORD read = 0;
    const bool ok = stglink.read(bytes, count, &read) != 0;
    got = read;
    return ok;
  }
  const wine_test::StglinkLibrary& stglink;
};

// The pipes opened as STGLINK opens them, and moved with the same calls.
struct BarePipesLink : Link {
  explicit BarePipesLink(const std::string& base) {
    auto open = [](const std::string& path) {
      return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    readPipe = open(base + "\\PIPE01");
    writePipe = open(base + "\\PIPE00");
  }
  ~BarePipesLink() override {
    CloseHandle(readPipe);
    CloseHandle(writePipe);
  }
  bool Opened() const {
    return readPipe != INVALID_HANDLE_VALUE && writePipe != INVALID_HANDLE_VALUE;
  }
  bool Write(const char* bytes, DWORD count) override {
    DWORD written = 0;
    return WriteFile(writePipe, bytes, count, &written, nullptr) != 0 && written == count;
  }
  bool Read(char* bytes, DWORD count, DWORD& got) override {
    return ReadFile(readPipe, bytes, count, &got, nullptr) != 0;
  }
  HANDLE readPipe;
  HANDLE writePipe;
};

// Microseconds per round trip over `iterations` of them; negative when one failed.
double TimeRoundTrips(Link& link, int iterations) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (int i = 0; i < iterations; ++i) {
    if (!link.RoundTrip()) return -1;
  }
  QueryPerformanceCounter(&end);
  return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
         static_cast<double>(frequency.QuadPart) / iterations;
}

int Fail(const char* what) {
  std::fprintf(stderr, "bench_wine_roundtrip: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 15;
  int iterations = 2000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stop-on-eof") continue;  // how SimProcess starts the peer
    if (i + 1 >= argc) return Fail("every option needs a value");
    const std::string value = argv[++i];
    if (arg == "--peer") return RunPeer(value);
    if (arg == "--repetitions") {
      repetitions = std::atoi(value.c_str());
    } else if (arg == "--iterations") {
      iterations = std::atoi(value.c_str());
    } else {
      return Fail(("unknown option " + arg).c_str());
    }
  }
  if (repetitions < 1 || iterations < 1) return Fail("repetitions and iterations must be positive");

  wine_test::StglinkLibrary library;
  std::string error;
  if (!wine_test::LoadStglink(library, error)) return Fail(error.c_str());
  wine_test::SimProcess sim(
      {"--name", "BENCH_" + std::to_string(GetCurrentProcessId()), "--reply-delay", "0"});
  wine_test::SimProcess peer({"--peer", std::to_string(GetCurrentProcessId())},
                             "bench_wine_roundtrip.exe");
  if (!sim.Ready() || !peer.Ready()) return Fail("k450sim.exe or the bare peer did not start");
  if (library.init() != 1 || library.open() != 1) return Fail("STGLINK found no k450sim.exe");
  StglinkLink stglink(library);
  BarePipesLink bare(peer.DevicePath());
  if (!bare.Opened()) return Fail("the bare pipes did not open");

  // One round each first, so that neither side pays for its first use in the figures.
  if (!stglink.RoundTrip() || !bare.RoundTrip()) return Fail("a first round trip failed");
  std::vector<double> stglinkTimes;
  std::vector<double> bareTimes;
  for (int r = 0; r < repetitions; ++r) {
    stglinkTimes.push_back(TimeRoundTrips(stglink, iterations));
    bareTimes.push_back(TimeRoundTrips(bare, iterations));
    if (stglinkTimes.back() < 0 || bareTimes.back() < 0) return Fail("a round trip failed");
  }
  library.close();

  const double stglinkMedian = Median(stglinkTimes);
  const double bareMedian = Median(bareTimes);
  std::printf("bench_wine_roundtrip: %d-bit, %d repetitions of %d round trips each\n",
              static_cast<int>(sizeof(void*) * 8), repetitions, iterations);
  std::printf("stglink_k450sim    median %9.2f us per round trip\n", stglinkMedian);
  std::printf("bare_named_pipes   median %9.2f us per round trip\n", bareMedian);
  std::printf("ratio              %9.2f (STGLINK and k450sim.exe over bare pipes)\n",
              stglinkMedian / bareMedian);
  return 0;
}
