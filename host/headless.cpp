/*
 * Runs the game without a window in two ways: a loop that hands script lines to a GameSession and
 * writes its replies, and a one-off build of a scene printed as an object tree. Results go to
 * `out`, messages to `err`, and the outcome comes back as an exit status. The session of a script
 * run borrows the process, so the order at the end matters: the last save, then the end of the
 * session, then the end of the process.
 */
#include "host/headless.hpp"

#include "adapter/game_session.hpp"
#include "host/startup.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace tav::host {

namespace {

void print_help(std::ostream& err) {
  err << "Tavlomir, headless: the opening scene is running. One command per line, one JSON answer each.\n"
         "  time    start  load <index|name>  frames [N]  run <s>  run-game <s>  until <query> <op> <value>\n"
         "  input   press <path>  toggle <path> on|off  slider <path> <v>  pointer down|drag|up <x> <y>\n"
         "          touches <N>  background  foreground  timescale <x>\n"
         "  data    store get|set|delete|dump  stats [set <field> <v>]  global get|set <record>.<field>  "
         "globals\n"
         "  look    object <path>  tree [path]  state  render  audio  log  hash  ads  android  links  "
         "showroom\n"
         "  drive   vehicle  drive [throttle T] [brake B] [steer S] for <s>  collide <speed>  call ...\n"
         "  town    stops  traffic  place <stop>  goto <stop>  cruise <kmh> for <s>\n"
         "  check   expect <query> <op> <value>\n"
         "To drive: load level, then fill the tank (it starts empty until the dashboard comes):\n"
         "  stats set current_gas 1   then e.g.  drive throttle 1 for 3   or   goto stop_2\n"
         "'help' gives the full grammar, docs/scripting.md explains it; 'quit' or Ctrl-D ends.\n";
}

// Writes one line for the object, then calls itself for the children one level deeper, so a parent
// comes before its children. Each level indents by two spaces: at depth 2 the name starts after
// four.
void describe_object(const Object& object, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += object.name();
  if (!object.active_self()) {
    out += "  (inactive)";
  }
  if (!object.components().empty()) {
    out += "  [";
    bool first = true;
    for (const auto& component : object.components()) {
      out += first ? "" : ", ";
      first = false;
      out += component->type_name();
      if (const auto* text = dynamic_cast<const Text*>(component.get())) {
        out += " \"";
        for (const char c : text->text) {
          // A line break inside a label is written as a backslash and an n, so that the object
          // keeps to one line of the tree.
          out += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        out += '"';
      }
    }
    out += ']';
  }
  out += '\n';
  for (const Object* child : object.children()) {
    describe_object(*child, depth + 1, out);
  }
}

} // namespace

int run_script(const HostOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
               bool interactive) {
  StreamLines lines(in);
  return run_script(options, lines, out, err, interactive);
}

int run_script(const HostOptions& options, LineSource& lines, std::ostream& out, std::ostream& err,
               bool interactive) {
  ProgramRun run = start_program_run(options, err);
  if (!run.process) {
    return run.status;
  }
  std::unique_ptr<Process>& process = run.process;

  int status = exit_passed;
  {
    sim::HeadlessFrames frames;
    sim::GameSession session(*process, frames);
    bool output_lost = false;
    const auto write = [&](const std::string& text) {
      out << text << '\n' << std::flush;
      // Once a write has failed this stays set; the loop below then takes no further command and
      // the summary is left out.
      output_lost = output_lost || !out;
    };
    const auto answer = [&](std::string_view line) {
      if (const auto reply = session.handle(line)) {
        write(*reply);
      }
      if (interactive && process->store().has_pending()) {
        process->save_now();
      }
    };
    if (interactive) {
      print_help(err);
      answer("start");
    }
    while (!session.quit_requested() && !output_lost && lines.stop_signal() == 0) {
      if (interactive) {
        err << "tav> " << std::flush;
      }
      const auto line = lines.next_line();
      if (!line) {
        // No line means the end of the input or a stop signal; which of them it was is asked again
        // after the summary.
        break;
      }
      answer(*line);
    }
    if (!output_lost) {
      write(session.summary());
    }
    status = session.exit_code();
    // A signal outranks lost output, which outranks the session's own code: SIGTERM, number 15,
    // gives 128 + 15 = 143. A failed save replaces them all.
    if (const int signal = lines.stop_signal(); signal != 0) {
      status = exit_by_signal + signal;
    } else if (output_lost) {
      err << "tavlomir-sim: cannot write to standard output; stopping after the last save\n";
      status = exit_output_lost;
    }
    status = save_at_end(*process, err, status);
  }
  // The session and its frames, which refer to the process, went with the block above, so nothing
  // here still uses it.
  process.reset();
  return status;
}

int describe_scene(const HostOptions& options, int index, std::ostream& out, std::ostream& err) {
  if (const auto problem = check_options(options)) {
    err << "tavlomir-sim: " << *problem << '\n';
    return exit_usage;
  }
  try {
    // The caller's options were checked as given, so a conflict in them is still reported. The
    // copy then turns to memory, and describing a scene leaves the player's saves alone.
    HostOptions in_memory = options;
    in_memory.memory_store = true;
    in_memory.data_dir.reset();
    const auto process = start_game(in_memory);
    if (!process->scenes().load(index)) {
      err << "tavlomir-sim: no scene " << index << " (there are " << process->scenes().count() << ")\n";
      return exit_usage;
    }
    // The tree is read after this frame, so it shows what the scene's first frame made of it.
    process->frame();
    out << "scene " << process->scenes().active_index() << " \"" << process->scenes().active_name() << "\"\n"
        << describe_world(process->world());
  } catch (const std::exception& error) {
    err << "tavlomir-sim: cannot build scene " << index << ": " << error.what() << '\n';
    return exit_no_start;
  }
  return exit_passed;
}

std::string describe_world(const World& world) {
  std::string out;
  for (const Object* root : world.roots()) {
    describe_object(*root, 0, out);
  }
  return out;
}

} // namespace tav::host
