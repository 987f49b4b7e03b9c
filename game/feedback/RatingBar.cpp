/*
 * Lights, stores and announces a tapped star at once, and keeps the rating in curRating for the
 * later confirming step, which opens either the store page or an e-mail link. The first frame
 * shows and announces the stored rating, then replaces curRating, so until a star is tapped the
 * panel can show one rating while confirming acts on another. Both ways out end in the platform's
 * URL opener, and an empty page or address is logged instead of opened.
 */
#include "game/feedback/RatingBar.hpp"

#include "game/common/refs.hpp"
#include "game/feedback/mail_link.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <limits>
#include <string>

namespace tav::game {

void RatingBar::on_first_frame() {
  curRating = getRating();
  showStars(curRating);
  tell(curRating);
  // Confirming without touching a star counts as a good rating, whatever is stored.
  curRating = untouched_rating;
}

std::int32_t RatingBar::getRating() const { return read(process().store(), keys::rating_stars); }

void RatingBar::setRating(std::int32_t rating) { write(process().store(), keys::rating_stars, rating); }

// The stars past the rating keep their state.
void RatingBar::showStars(std::int32_t rating) {
  // A rating of 0 or less lights nothing, and one above the number of stars stops at the last
  // star.
  for (std::int32_t i = 0; i < rating && static_cast<std::size_t>(i) < stars.size(); ++i) {
    if (Image* star = stars[static_cast<std::size_t>(i)].get()) {
      star->set_enabled(true);
    }
  }
}

void RatingBar::tell(std::int32_t rating) const {
  if (!onRatingSet.bound()) {
    return;
  }
  // The rating goes into a copy, so the argument configured on onRatingSet stays as it was.
  Binding told = onRatingSet;
  told.argument = rating;
  if (!told.fire()) {
    process().log().line("RatingBar: onRatingSet calls " + told.operation + ", which did not run");
  }
}

// Any index counts: the stars that exist light up to it, and index + 1 is
// the rating (the largest index saturates rather than overflows).
void RatingBar::onStarCheck(std::int32_t index) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (Image* star = stars[i].get()) {
      // The comparison is signed: index 2 lights stars 0 to 2 and gives rating 3, while index -1
      // turns them all off and gives 0.
      star->set_enabled(static_cast<std::int64_t>(i) <= index);
    }
  }
  curRating = index == std::numeric_limits<std::int32_t>::max() ? index : index + 1;
  // Stored before the binding fires, so an operation that reads the rating back finds the new one.
  setRating(curRating);
  tell(curRating);
}

void RatingBar::checkmail() {
  if (curRating > 3) {
    OkFeedback();
  } else {
    sendMail();
  }
}

void RatingBar::OkFeedback() {
  Process& p = process();
  if (store_page.empty()) {
    p.log().line("RatingBar: no store page configured; nothing opened");
    return;
  }
  p.android().urls().open(store_page);
}

void RatingBar::sendMail() {
  messagegame.clear();
  sendEmail(feedback_mail, subject, messagegame);
}

void RatingBar::sendEmail(const std::string& address, const std::string& mail_subject,
                          const std::string& body) {
  Process& p = process();
  if (address.empty()) {
    p.log().line("RatingBar: no feedback address configured; no e-mail opened");
    return;
  }
  p.android().urls().open(mail_link(address, mail_subject, body));
}

void RatingBar::Cancel() { set_shown(RatingBarpannel, false); }

void RatingBar::nomail() {
  set_shown(RatingBarpannel, true);
  set_shown(MailPannel, false);
}

} // namespace tav::game
