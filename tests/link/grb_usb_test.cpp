// The driver connection against the fake library: which library calls it makes, the
// messages it shows and the state it keeps.
#include "grb_usb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "fake_library_test.h"

namespace {

// The driver functions under test as plain values, so that a table row can spell out a sequence of
// calls.
enum class Call { kInit, kOpen, kClose };

struct ConnectionCase {
  const char* name;
  const char* script;
  std::vector<Call> calls;
  std::vector<std::string> messages;
  std::int16_t driverOpen;           // bDriverOpen afterwards
  std::vector<std::string> library;  // the library calls made
};

// Runs one row against a fresh fake library and collects the messages in order, so that they can
// be compared as a whole.
class ConnectionTest : public link_test::FakeLibraryTest,
                       public ::testing::WithParamInterface<ConnectionCase> {
 protected:
  void SetUp() override {
    // The flag is a global that outlives a test: left at 1 by an earlier case in the same process,
    // it would make OpenDriver skip its library call.
    grb_usb::bDriverOpen = 0;
    grb_usb::SetErrorBox([this](const std::string& text) { messages_.push_back(text); });
  }
  // The function set in SetUp captures this fixture, so it must be replaced before the fixture is
  // destroyed.
  void TearDown() override { grb_usb::SetErrorBox(nullptr); }

  std::vector<std::string> messages_;
};

TEST_P(ConnectionTest, CallsShowsAndKeeps) {
  // The script must be in place before the first call. Its lines for one function apply in turn:
  // "Close 0\nClose 1" fails the first close and lets the second succeed.
  fake_.Script(GetParam().script);
  for (const Call call : GetParam().calls) {
    switch (call) {
      case Call::kInit:
        grb_usb::InitDriver();
        break;
      case Call::kOpen:
        grb_usb::OpenDriver();
        break;
      case Call::kClose:
        grb_usb::CloseDriver();
        break;
    }
  }
  EXPECT_EQ(messages_, GetParam().messages);
  EXPECT_EQ(grb_usb::bDriverOpen, GetParam().driverOpen);
  // Comparing the whole list also catches calls that should not happen: two opens in a row must
  // leave a single "Open".
  EXPECT_EQ(fake_.Calls(), GetParam().library);
}

using C = Call;
using Texts = std::vector<std::string>;

// A result counts as failure when its low 16 bits are zero, so 0x30000 fails although it is not
// zero as a 32-bit value. A failed open leaves the flag at 0, so a following close reaches no
// library call; a failed close leaves it at 1, so the next close tries again.
INSTANTIATE_TEST_SUITE_P(
    Driver, ConnectionTest,
    ::testing::Values(
        ConnectionCase{
            "StartUpOrder", "", {C::kClose, C::kInit, C::kOpen}, {}, 1, {"Init", "Open"}},
        ConnectionCase{"CloseAtStartCallsNothing", "", {C::kClose}, {}, 0, {}},
        ConnectionCase{
            "InitFails", "Init 0", {C::kInit}, {"Initialize the driver failed."}, 0, {"Init"}},
        ConnectionCase{"InitFailsOnLowSixteenBits",
                       "Init 0x30000",
                       {C::kInit},
                       {"Initialize the driver failed."},
                       0,
                       {"Init"}},
        ConnectionCase{"OpenFails", "Open 0", {C::kOpen}, {"Open the driver failed"}, 0, {"Open"}},
        ConnectionCase{"FailedOpenCanBeRetried",
                       "Open 0\nOpen 1",
                       {C::kOpen, C::kOpen},
                       {"Open the driver failed"},
                       1,
                       {"Open", "Open"}},
        ConnectionCase{"FailedOpenLeavesNothingToClose",
                       "Open 0",
                       {C::kOpen, C::kClose},
                       {"Open the driver failed"},
                       0,
                       {"Open"}},
        ConnectionCase{"CloseFailsAndStaysOpen",
                       "Close 0",
                       {C::kOpen, C::kClose},
                       {"Close the driver failed."},
                       1,
                       {"Open", "Close"}},
        ConnectionCase{"LaterCloseTriesAgain",
                       "Close 0\nClose 1",
                       {C::kOpen, C::kClose, C::kClose},
                       {"Close the driver failed."},
                       0,
                       {"Open", "Close", "Close"}},
        ConnectionCase{"SecondOpenCallsNothing", "", {C::kOpen, C::kOpen}, {}, 1, {"Open"}},
        ConnectionCase{"InitWhileOpenCallsNothing", "", {C::kOpen, C::kInit}, {}, 1, {"Open"}},
        ConnectionCase{"OpenAgainAfterClose",
                       "",
                       {C::kOpen, C::kClose, C::kInit, C::kOpen},
                       {},
                       1,
                       {"Open", "Close", "Init", "Open"}}),
    test_support::CaseName());

// Without an error box set, the message still shows, on standard error.
using DefaultErrorBoxTest = link_test::FakeLibraryTest;

TEST_F(DefaultErrorBoxTest, MessageGoesToStandardError) {
  // InitDriver calls nothing while the flag is set, and then no message would appear.
  grb_usb::bDriverOpen = 0;
  grb_usb::SetErrorBox(nullptr);
  fake_.Script("Init 0");
  ::testing::internal::CaptureStderr();
  // The call has to run between the start of the capture and its reading, or the text is missed.
  grb_usb::InitDriver();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Initialize the driver failed.\n");
}

}  // namespace
