// A controller on a thread that answers with exact bytes: it publishes a device under
// the test's registry root, collects every byte the host writes, and once the first
// carriage return has arrived writes its scripted reply (nothing when the reply is empty).
#ifndef TESTS_FORMS_SCRIPTED_CONTROLLER_H
#define TESTS_FORMS_SCRIPTED_CONTROLLER_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device_publisher.h"

namespace forms_test {

class ScriptedController {
 public:
  // Throws when the device cannot be published.
  explicit ScriptedController(std::string reply);
  ScriptedController(const ScriptedController&) = delete;
  ScriptedController& operator=(const ScriptedController&) = delete;
  ~ScriptedController();

  // Every byte received so far.
  std::string Received();

 private:
  void Serve();

  std::unique_ptr<platform::PublishedDevice> device_;
  const std::string reply_;
  std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace forms_test

#endif
