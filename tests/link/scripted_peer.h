// The controller's side of a real device under the test's registry root, answering with
// exact bytes: split into pieces, each sent only once the host has read the one before.
#ifndef TESTS_LINK_SCRIPTED_PEER_H
#define TESTS_LINK_SCRIPTED_PEER_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "device_publisher.h"

namespace link_test {

// How long any wait of the peer may take before it gives up.
inline constexpr std::chrono::seconds kPeerBound{20};

class ScriptedPeer {
 public:
  // Publishes the device; throws when it cannot.
  ScriptedPeer();

  // Writes the bytes for the host to read.
  bool Send(const std::string& bytes);
  // Waits until the host has read everything sent, or `stop` is set, or the bound passes.
  bool WaitConsumed(const std::atomic<bool>* stop = nullptr);
  // Sends the piece and waits until the host has read it.
  bool SendPiece(const std::string& piece) { return Send(piece) && WaitConsumed(); }
  // Writes `pattern` again and again, as fast as the host reads, until `stop` is set or
  // a write fails. Returns how many bytes went out: that many of the endless repetition.
  std::size_t Flood(const std::string& pattern, const std::atomic<bool>& stop);

  // What the host has written so far and the peer has not taken yet.
  std::string TakeCommands();
  // Sent bytes that the host has not read; they are taken away.
  std::string TakeUnread();

  // Takes the device away: the host's transfers fail from then on.
  void Unpublish() { device_.reset(); }

 private:
  std::unique_ptr<platform::PublishedDevice> device_;
};

}  // namespace link_test

#endif
