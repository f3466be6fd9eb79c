// A device served under a registry root other than the one the host is told of.
#ifndef TESTS_STGLINK_PUBLISH_UNDER_H
#define TESTS_STGLINK_PUBLISH_UNDER_H

#include <memory>
#include <string>

#include "scripted_controller.h"
#include "sim_process.h"

namespace stglink_test {

// Publishes the device `name` under `root` for the test to drive, then names the test's
// own root `own` as the host's root again.
std::unique_ptr<test_support::ScriptedController> PublishUnder(
    const std::string& root, const std::string& name, const test_support::PrivateRoot& own);

}  // namespace stglink_test

#endif
