#pragma once
// How the protocol gets frames run: the host supplies a driver. The headless
// host runs them back to back; the desktop client runs each one between its
// window's events and draws it.

#include "platform/process.hpp"

namespace tav::sim {

class FrameDriver {
public:
  FrameDriver() = default;
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;
  virtual ~FrameDriver() = default;
  /// Runs one frame of `process`, with whatever the host does around it.
  virtual void run_frame(Process& process) = 0;
};

/// Frames as fast as they run, nothing around them.
class HeadlessFrames final : public FrameDriver {
public:
  void run_frame(Process& process) override { process.frame(); }
};

} // namespace tav::sim
