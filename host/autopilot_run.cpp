#include "host/autopilot_run.hpp"

#include "host/stop_signals.hpp"
#include "sim/values.hpp"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace tav::host {

namespace {

class StoppedBySignal : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A stop signal ends the run between two frames, never inside one. A look
// for one is a system call, which costs as much as a headless frame: it is
// taken every few dozen frames, still well under a millisecond apart.
class StoppableFrames final : public sim::FrameDriver {
public:
  StoppableFrames(sim::FrameDriver& inner, StopSignals& signals) : inner_(inner), signals_(signals) {}
  void run_frame(Process& process) override {
    if (--frames_to_look_ <= 0) {
      frames_to_look_ = frames_per_look;
      if (const int signal = signals_.arrived(); signal != 0) {
        throw StoppedBySignal(std::string("stopped by ") + stop_signal_name(signal));
      }
    }
    inner_.run_frame(process);
  }

private:
  static constexpr int frames_per_look = 32;
  sim::FrameDriver& inner_;
  StopSignals& signals_;
  int frames_to_look_ = 0; ///< the first frame looks
};

} // namespace

int run_autopilot(const HostOptions& options, std::ostream& out, std::ostream& err, RideDriver* ride) {
  if (!options.autopilot) {
    err << "tavlomir-sim: no autopilot plan\n";
    return exit_usage;
  }
  std::unique_ptr<StopSignals> signals;
  try {
    signals = std::make_unique<StopSignals>();
  } catch (const std::system_error& error) {
    err << "tavlomir-sim: " << error.what() << '\n';
    return exit_no_start;
  }
  ProgramRun run = start_program_run(options, err);
  if (!run.process) {
    return run.status;
  }
  std::unique_ptr<Process>& process = run.process;
  int status = exit_passed;
  {
    sim::HeadlessFrames headless;
    StoppableFrames frames(headless, *signals);
    // Each event is flushed as it happens: a run killed or watched through a
    // pipe shows everything up to that moment.
    const auto write = [&](const sim::json& event) { out << sim::dump_line(event) << '\n' << std::flush; };
    sim::Autopilot autopilot(*process, frames, *options.autopilot, write, ride);
    sim::json summary = autopilot.run();
    const int signal = signals->arrived();
    if (signal != 0) {
      summary["error"] = std::string("stopped by ") + stop_signal_name(signal);
    }
    write(summary);
    if (signal != 0) {
      err << "tavlomir-sim: stopped by " << stop_signal_name(signal) << "; saving\n";
      status = exit_by_signal + signal;
    } else if (summary.contains("error")) {
      err << "tavlomir-sim: the autopilot stopped: " << summary["error"].get<std::string>() << '\n';
      status = exit_failed;
    }
    if (!out) {
      status = exit_output_lost;
    }
  }
  status = save_at_end(*process, err, status);
  process.reset();
  return status;
}

} // namespace tav::host
