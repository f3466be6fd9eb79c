#include "scripted_usb.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "def_usb.h"
#include "property.h"

namespace scripted_usb {
namespace {

// Kept from one input to the next, so that a flood of reads costs no allocation per read.
struct State {
  std::vector<ReadStep> steps;
  std::size_t step = 0;
  std::uint32_t madeOfStep = 0;
  std::vector<ReadRecord> reads;
  std::string delivered;
};

State& Current() {
  static State state;
  return state;
}

const ReadStep& ScriptEnd() {
  static const ReadStep failedRead{0, "", true, 0, 1};
  return failedRead;
}

}  // namespace

void Start(std::vector<ReadStep> steps) {
  State& state = Current();
  state.steps = std::move(steps);
  state.step = 0;
  state.madeOfStep = 0;
  state.reads.clear();
  state.delivered.clear();
}

const std::vector<ReadRecord>& Reads() { return Current().reads; }

const std::string& Delivered() { return Current().delivered; }

}  // namespace scripted_usb

namespace def_usb {

std::int32_t USBDrv_Read(void* buffer, std::uint32_t count, std::uint32_t& countRead) {
  scripted_usb::State& state = scripted_usb::Current();
  fuzz::Require(buffer != nullptr, "a read is given a buffer");

  const scripted_usb::ReadStep* step = &scripted_usb::ScriptEnd();
  if (state.step < state.steps.size()) {
    step = &state.steps[state.step];
    if (++state.madeOfStep >= step->times) {
      ++state.step;
      state.madeOfStep = 0;
    }
  }

  // A driver writes no more than it is asked for, whatever count it reports.
  char* const bytes = static_cast<char*>(buffer);
  std::memcpy(bytes, step->bytes.data(), std::min<std::size_t>(step->bytes.size(), count));
  if (step->setsCount) countRead = step->reportedCount;

  scripted_usb::ReadRecord record;
  // The panel reads a result by its low 16 bits: any of them set is success.
  record.succeeded = (static_cast<std::uint32_t>(step->result) & 0xFFFFu) != 0;
  record.countAsked = count;
  record.begin = state.delivered.size();
  if (record.succeeded) {
    record.size = std::min(countRead, count);
    state.delivered.append(bytes, record.size);
  }
  state.reads.push_back(record);
  return step->result;
}

std::int32_t USBDrv_Write(const void*, std::uint32_t, std::uint32_t&) {
  fuzz::Require(false, "receiving a reply writes nothing");
  return 0;
}

}  // namespace def_usb
