/*
 * Turns the controller's growing log into batches. Take sends a marker through the window, waits
 * until the log ends with it, then copies what lies between seen_ and the end. If the marker
 * cannot be sent, it waits for the unplugging instead and still returns the remaining lines.
 */
#include "received_lines.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <chrono>

#include "generous_bound.h"

namespace forms_test {

std::vector<std::string> ReceivedLines::Take(test_support::ScriptedController& controller) {
  const int bound =
      static_cast<int>(std::chrono::milliseconds(test_support::kGenerousBound).count());
  // The running number keeps an older marker at the end of the log from ending the wait early.
  const std::string marker = "--marker " + std::to_string(++markers_) + "--";
  if (probe_.SendCommand(QString::fromStdString(marker)) != 0) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const std::vector<std::string> lines = controller.Lines();
          return !lines.empty() && lines.back() == marker;
        },
        bound))
        << "the controller did not receive " << marker;
  } else {
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.Unplugged(); }, bound))
        << "the marker could not be sent, yet the device is still there";
  }
  const std::vector<std::string> all = controller.Lines();
  std::vector<std::string> lines;
  for (std::size_t i = seen_; i < all.size(); ++i) {
    if (!all[i].starts_with("--marker ")) lines.push_back(all[i]);
  }
  // Counts the markers too, since seen_ is an index into the unfiltered log.
  seen_ = all.size();
  return lines;
}

}  // namespace forms_test
