#pragma once
// The rating panel: the player taps a star; a rating above 3 sends them to
// the game's store page, 3 or less to an e-mail to the makers. The rating
// is stored, so the panel shows it again next time.

#include "platform/component.hpp"
#include "platform/handle.hpp"
#include "platform/ui.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace tav::game {

class RatingBar final : public ComponentOf<RatingBar> {
public:
  static constexpr std::int32_t untouched_rating = 4; ///< what confirming without a tap counts as

  Ref<Object> RatingBarpannel;   ///< the rating panel
  Ref<Object> MailPannel;        ///< the e-mail panel
  std::vector<Ref<Image>> stars; ///< in order; a star is lit while its image is enabled
  std::int32_t curRating = 0;    ///< what confirming acts on
  std::string messagegame;       ///< emptied before an e-mail is composed
  Binding onRatingSet;           ///< told the rating (as its argument) when shown or changed
  std::string store_page;        ///< the game's page in the app store
  std::string feedback_mail;     ///< where the e-mail goes
  std::string subject = "Tavlomir";

  static constexpr auto fields() {
    using r = RatingBar;
    constexpr FieldRole config = FieldRole::config;
    return std::tuple{field("RatingBarpannel", &r::RatingBarpannel, config),
                      field("MailPannel", &r::MailPannel, config),
                      field("stars", &r::stars, config),
                      field("curRating", &r::curRating),
                      field("messagegame", &r::messagegame),
                      field("onRatingSet", &r::onRatingSet),
                      field("store_page", &r::store_page, config),
                      field("feedback_mail", &r::feedback_mail, config),
                      field("subject", &r::subject)};
  }

  void on_first_frame() override;

  [[nodiscard]] std::int32_t getRating() const;
  void setRating(std::int32_t rating);
  void showStars(std::int32_t rating);
  void onStarCheck(std::int32_t index);
  void checkmail();
  void OkFeedback();
  void sendMail();
  void sendEmail(const std::string& address, const std::string& mail_subject, const std::string& body);
  void Cancel();
  void nomail();

  static constexpr auto operations() {
    using Op = Operation<RatingBar>;
    return std::array{Op{"onStarCheck", &RatingBar::onStarCheck}, Op{"checkmail", &RatingBar::checkmail},
                      Op{"OkFeedback", &RatingBar::OkFeedback},   Op{"sendMail", &RatingBar::sendMail},
                      Op{"Cancel", &RatingBar::Cancel},           Op{"nomail", &RatingBar::nomail},
                      Op{"showStars", &RatingBar::showStars}};
  }

private:
  void tell(std::int32_t rating) const;
};

} // namespace tav::game
