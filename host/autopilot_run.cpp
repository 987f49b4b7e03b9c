#include "host/autopilot_run.hpp"

#include "sim/values.hpp"

#include <memory>
#include <ostream>

namespace tav::host {

int run_autopilot(const HostOptions& options, std::ostream& out, std::ostream& err, RideDriver* ride) {
  if (!options.autopilot) {
    err << "tavlomir-sim: no autopilot plan\n";
    return exit_usage;
  }
  ProgramRun run = start_program_run(options, err);
  if (!run.process) {
    return run.status;
  }
  std::unique_ptr<Process>& process = run.process;
  int status = exit_passed;
  {
    sim::HeadlessFrames frames;
    const auto write = [&](const sim::json& event) { out << sim::dump_line(event) << '\n'; };
    sim::Autopilot autopilot(*process, frames, *options.autopilot, write, ride);
    const sim::json summary = autopilot.run();
    write(summary);
    out << std::flush;
    if (summary.contains("error")) {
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
