#pragma once
// The locks of the level choices: a career level opens once the one before
// it is won, a challenge level once the driver rank reaches its number; each
// open career button's bar shows the stars held towards its target.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace tav::game {

class locking final : public ComponentOf<locking> {
public:
  std::vector<Ref<Button>> caeer_level; ///< career level buttons from level 1; first child: the lock icon
  std::vector<Ref<Button>> ch_level;    ///< challenge level buttons from level 1; first child: the lock icon
  std::vector<Ref<Object>> pro;         ///< one progress bar per career button; its x scale is the progress

  static constexpr auto fields() {
    return std::tuple{field("caeer_level", &locking::caeer_level, FieldRole::config),
                      field("ch_level", &locking::ch_level, FieldRole::config),
                      field("pro", &locking::pro, FieldRole::config)};
  }

  void on_first_frame() override;

  void loop_career();
  void loop_challenge();
  /// The share of the career button at `l`'s target the stored stars reach, 0 to 1.
  [[nodiscard]] float check_progress(std::int32_t l) const;

  static constexpr auto operations() {
    using Op = Operation<locking>;
    return std::array{Op{"loop_career", &locking::loop_career},
                      Op{"loop_challenge", &locking::loop_challenge}};
  }
};

} // namespace tav::game
