#include "scripted_usb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "def_usb.h"

namespace scripted_usb {
namespace {

// Kept from one start to the next, so that a flood of reads costs no allocation per read.
struct State {
  std::vector<ReadStep> reads;
  std::size_t read = 0;
  std::uint32_t madeOfRead = 0;
  std::vector<WriteStep> writes;
  std::size_t write = 0;
  std::vector<ReadRecord> readRecords;
  std::string delivered;
  std::vector<std::string> written;
};

State& Current() {
  static State state;
  return state;
}

const ReadStep& ScriptEnd() {
  static const ReadStep failedRead{.result = 0};
  return failedRead;
}

// A call that no driver could serve is a fault of the caller's; nothing is written.
void RequireBuffer(const void* buffer, const char* call) {
  if (buffer != nullptr) return;
  std::fprintf(stderr, "scripted USB: %s without a buffer\n", call);
  std::abort();
}

}  // namespace

void Start(std::vector<ReadStep> reads, std::vector<WriteStep> writes) {
  State& state = Current();
  state.reads = std::move(reads);
  state.read = 0;
  state.madeOfRead = 0;
  state.writes = std::move(writes);
  state.write = 0;
  state.readRecords.clear();
  state.delivered.clear();
  state.written.clear();
}

const std::vector<ReadRecord>& Reads() { return Current().readRecords; }

const std::string& Delivered() { return Current().delivered; }

const std::vector<std::string>& Writes() { return Current().written; }

}  // namespace scripted_usb

namespace def_usb {

std::int32_t USBDrv_Read(void* buffer, std::uint32_t count, std::uint32_t& countRead) {
  scripted_usb::State& state = scripted_usb::Current();
  scripted_usb::RequireBuffer(buffer, "a read");

  const scripted_usb::ReadStep* step = &scripted_usb::ScriptEnd();
  if (state.read < state.reads.size()) {
    step = &state.reads[state.read];
    if (++state.madeOfRead >= step->times) {
      ++state.read;
      state.madeOfRead = 0;
    }
  }
  if (step->wait.count() > 0) std::this_thread::sleep_for(step->wait);

  // A driver writes no more than it is asked for, whatever count it reports.
  char* const bytes = static_cast<char*>(buffer);
  const std::size_t written = std::min<std::size_t>(step->bytes.size(), count);
  std::memcpy(bytes, step->bytes.data(), written);
  if (step->setsCount) {
    countRead = step->reportedCount.value_or(static_cast<std::uint32_t>(written));
  }

  scripted_usb::ReadRecord record;
  // The panel reads a result by its low 16 bits: any of them set is success.
  record.succeeded = (static_cast<std::uint32_t>(step->result) & 0xFFFFu) != 0;
  record.countAsked = count;
  record.begin = state.delivered.size();
  if (record.succeeded) {
    record.size = std::min(countRead, count);
    state.delivered.append(bytes, record.size);
  }
  state.readRecords.push_back(record);
  return step->result;
}

std::int32_t USBDrv_Write(const void* buffer, std::uint32_t count, std::uint32_t& countWritten) {
  scripted_usb::State& state = scripted_usb::Current();
  scripted_usb::RequireBuffer(buffer, "a write");
  const std::int32_t result =
      state.write < state.writes.size() ? state.writes[state.write++].result : 1;
  state.written.emplace_back(static_cast<const char*>(buffer), count);
  countWritten = result != 0 ? count : 0;
  return result;
}

}  // namespace def_usb
