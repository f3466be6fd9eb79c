/*
 * The root variable names `root` only while the controller is constructed; on return it names
 * `own`, whatever it held before.
 */
#include "publish_under.h"

#include <cstdlib>

namespace stglink_test {

std::unique_ptr<test_support::ScriptedController> PublishUnder(
    const std::string& root, const std::string& name, const test_support::PrivateRoot& own) {
  setenv("STGLINK_DEVICE_ROOT", root.c_str(), 1);
  auto peer = std::make_unique<test_support::ScriptedController>(test_support::kDrivenByTest, name);
  setenv("STGLINK_DEVICE_ROOT", own.Path().c_str(), 1);
  return peer;
}

}  // namespace stglink_test
