// The window against a scripted stand-in for the transport library, which logs every
// call: which calls the start-up and the unload make, and the failures no real driver
// produces on demand.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <string>

#include "case_name.h"
#include "file_text.h"
#include "grb_usb.h"
#include "qt_printers.h"
#include "window_rig.h"

namespace {

using test_support::PrintTo;

using forms_test::ErrorBox;
using forms_test::ProgramBox;
using forms_test::SeenBox;

// The log of a complete identity exchange, one call to a line. The length 6 is the five characters
// of *IDN? plus the carriage return, which the log writes as a backslash and an r.
constexpr const char* kIdentityCalls = "Init\nOpen\nWrite 6 \"*IDN?\\r\"\nRead 256\n";

class WithFakeLibrary : public forms_test::WindowRig {
 protected:
  // Sets the script for the library's calls; call before the first of them.
  void Script(const std::string& lines) {
    const std::string script = root_.Path() + "/script";
    std::ofstream(script) << lines;
    // The last argument makes setenv overwrite, so a script or log path left by an earlier test in
    // the same process does not stay in force.
    setenv("FAKE_STGLINK_SCRIPT", script.c_str(), 1);
    setenv("FAKE_STGLINK_LOG", log_.c_str(), 1);
  }

  std::string Calls() const { return test_support::ReadFileText(log_); }

  // Initialised from root_, which belongs to the base class and is therefore already constructed.
  const std::string log_ = root_.Path() + "/calls";
};

TEST_F(WithFakeLibrary, StartupCallsNoCloseAndOnlyWhatTheIdentityExchangeNeeds) {
  Script("Read 1 \"VELTRA,K4\\r\"\n");
  StartAndShow();
  EXPECT_EQ(Calls(), kIdentityCalls);
  EXPECT_EQ(grb_usb::bDriverOpen, 1);
  EXPECT_TRUE(answerer_.Boxes().empty());
}

// The scripted result 0 makes Close fail. The open flag then stays 1, but the window must not be
// held open by it.
TEST_F(WithFakeLibrary, FailedCloseAtUnloadIsShownAndTheWindowClosesAllTheSame) {
  Script("Read 1 \"VELTRA,K4\\r\"\nClose 0\n");
  StartAndShow();
  EXPECT_TRUE(window_.close());
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(answerer_.Boxes(), std::vector<SeenBox>{ErrorBox("Close the driver failed.")});
  EXPECT_EQ(grb_usb::bDriverOpen, 1);
  EXPECT_EQ(Calls(), std::string(kIdentityCalls) + "Close\n");
}

TEST_F(WithFakeLibrary, UnloadClosesTheDriverOnce) {
  Script("Read 1 \"VELTRA,K4\\r\"\n");
  StartAndShow();
  // Closing through the native window may take effect only when events are processed, hence the
  // call that follows.
  window_.windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_.isVisible());
  window_.close();  // a window already closed closes nothing more
  EXPECT_EQ(grb_usb::bDriverOpen, 0);
  EXPECT_EQ(Calls(), std::string(kIdentityCalls) + "Close\n");
  EXPECT_TRUE(answerer_.Boxes().empty());
}

// While bBusy is set, both ways of closing are refused, and the log must still end with the
// start-up calls, without a Close.
TEST_F(WithFakeLibrary, RefusedUnloadCallsNothing) {
  Script("Read 1 \"VELTRA,K4\\r\"\n");
  StartAndShow();
  probe_.bBusy() = true;
  window_.windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window_.close());
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(Calls(), kIdentityCalls);
}

struct FailureCase {
  const char* name;
  const char* script;
  bool passes;
  std::vector<SeenBox> boxes;
  const char* calls;
};

// In the last row the reply comes as "VELT", nothing, then "RA,K4" with a carriage return and
// junk. An empty read does not end the exchange; the carriage return does, after three reads, and
// what follows it does no harm. In the row where Write fails, no Read may follow.
const FailureCase kFailures[] = {
    // The start-up does not stop at a failed initialisation; the exchange decides.
    {"InitialiseFails",
     "Init 0\nRead 1 \"VELTRA,K4\\r\"\n",
     true,
     {ErrorBox("Initialize the driver failed.")},
     kIdentityCalls},
    {"WriteFails",
     "Write 0\n",
     false,
     {ProgramBox("Transmittion failed.")},
     "Init\nOpen\nWrite 6 \"*IDN?\\r\"\n"},
    {"ReadFails",
     "Read 0\n",
     false,
     {ProgramBox("Please, connect the K450 controller")},
     kIdentityCalls},
    {"ReplyInPieces",
     "Read 1 \"VELT\"\nRead 1 \"\"\nRead 1 \"RA,K4\\rjunk\"\n",
     true,
     {},
     "Init\nOpen\nWrite 6 \"*IDN?\\r\"\nRead 256\nRead 256\nRead 256\n"},
};

class StartupWithFakeLibrary : public WithFakeLibrary,
                               public testing::WithParamInterface<FailureCase> {};

TEST_P(StartupWithFakeLibrary, ShowsTheBoxesAndMakesOnlyTheseCalls) {
  const FailureCase& c = GetParam();
  Script(c.script);
  // Startup() is called directly, so the window must stay hidden even in the rows that pass.
  EXPECT_EQ(window_.Startup(), c.passes);
  EXPECT_EQ(answerer_.Boxes(), c.boxes);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_FALSE(window_.isVisible());
}

// The case names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, StartupWithFakeLibrary, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
