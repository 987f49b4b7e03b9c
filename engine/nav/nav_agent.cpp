#include "platform/log.hpp"
#include "platform/nav.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

#include <string>

namespace tav {

namespace {
// Rounding of a float walk leaves the last step a hair short; a millimetre
// is well below anything a player sees.
constexpr float arrival_slack = 1e-3F;
} // namespace

std::int32_t NavGraph::add_point(Vec3 point) {
  points.push_back(point);
  return static_cast<std::int32_t>(points.size() - 1);
}

void NavGraph::on_create() {
  const auto count = static_cast<std::int32_t>(points.size());
  std::size_t bad = 0;
  for (const NavLink& l : links) {
    if (l.a < 0 || l.a >= count || l.b < 0 || l.b >= count) {
      ++bad;
    }
  }
  if (bad > 0) {
    process().log().line("NavGraph: " + object().path() + " has " + std::to_string(bad) +
                         " link(s) naming a point it does not have (of " + std::to_string(count) +
                         " points); they are ignored");
  }
}

void NavAgent::set_destination(Vec3 point) {
  destination_ = point;
  has_destination_ = true;
  planned_ = false;
  if (created()) {
    process().nav_system().destinations_changed();
    process().nav_system().plan(*this);
  }
}

void NavAgent::clear_destination() {
  has_destination_ = false;
  planned_ = false;
  route_.clear();
  next_ = 0;
  tail_ = 0.0F;
  remaining_ = 0.0F;
}

bool NavAgent::has_arrived() const {
  return has_destination_ && planned_ && remaining_ <= stopping_distance + arrival_slack;
}

void NavAgent::on_create() {
  // A copy of a template plans its own route from where the copy stands.
  planned_ = false;
  process().nav_system().add(*this);
}

} // namespace tav
