#include "host/autopilot_run.hpp"

#include "sim/values.hpp"

#include <memory>
#include <ostream>

namespace tav::host {

int run_autopilot(const HostOptions& options, std::ostream& out, std::ostream& err, RideDriver* ride) {
  if (const auto problem = check_options(options)) {
    err << "tavlomir-sim: " << *problem << '\n';
    return exit_usage;
  }
  if (!options.autopilot) {
    err << "tavlomir-sim: no autopilot plan\n";
    return exit_usage;
  }
  std::unique_ptr<Process> process;
  try {
    process = start_game(options);
  } catch (const std::exception& error) {
    err << "tavlomir-sim: cannot start: " << error.what() << '\n';
    return exit_no_start;
  }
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
  try {
    process->store().commit();
  } catch (const std::exception& error) {
    err << "tavlomir-sim: the last changes were not saved: " << error.what() << '\n';
    status = exit_no_start;
  }
  process.reset();
  return status;
}

} // namespace tav::host
