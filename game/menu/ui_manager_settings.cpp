// The settings buttons and the free ride's conditions. A button's state is
// the sprite its image shows, compared by identity.

#include "game/menu/ui_manager.hpp"

#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

namespace tav::game {

namespace {
namespace sprite {
// Indices into on_off, the sprite list the sound and music buttons share.
constexpr std::size_t off = 0;
constexpr std::size_t on = 1;
// Indices into controls, one list for both steering buttons: arrow shows entries 0 and 2, tilt
// shows 1 and 3, so the list must keep this order.
constexpr std::size_t arrows_off = 0;
constexpr std::size_t tilt_off = 1;
constexpr std::size_t arrows_on = 2;
constexpr std::size_t tilt_on = 3;
} // namespace sprite

// A missing image, an index past the end and an empty list entry all give false, so an image
// without a sprite never matches an empty entry.
bool shows(const Ref<Image>& image, const std::vector<SpriteRef>& sprites, std::size_t sprite) {
  const Image* shown = image.get();
  return shown != nullptr && sprite < sprites.size() && sprites[sprite] != nullptr &&
         shown->sprite == sprites[sprite];
}

void show(const Ref<Image>& image, const std::vector<SpriteRef>& sprites, std::size_t sprite) {
  if (Image* shown = image.get(); shown != nullptr && sprite < sprites.size()) {
    shown->sprite = sprites[sprite];
  }
}
} // namespace

// Draws the stored choices only; volume and music stay untouched. Run before
// set_sound_music_controls, it makes the sprites agree with the store, so that method then keeps
// the stored choices.
void ui_manager::show_stored_sound_music() {
  const Store& store = process().store();
  show(snd, on_off, read(store, keys::sound) == Switch::off ? sprite::off : sprite::on);
  show(mus, on_off, read(store, keys::music) == Switch::off ? sprite::off : sprite::on);
}

void ui_manager::set_sound_music_controls() {
  Process& p = process();
  Store& store = p.store();
  // Sound and music follow the sprites the scene gives the buttons, not the store.
  if (shows(snd, on_off, sprite::on)) {
    write(store, keys::sound, Switch::on);
    p.audio().set_master_volume(1.0F);
  } else {
    // Reached for whatever is not the on sprite; drawing off here makes the next press of on_sound
    // turn the sound on.
    show(snd, on_off, sprite::off);
    write(store, keys::sound, Switch::off);
    p.audio().set_master_volume(0.0F);
  }
  AudioSource* music = bg_music.get();
  if (shows(mus, on_off, sprite::on)) {
    write(store, keys::music, Switch::on);
    if (music != nullptr) {
      music->play();
    }
  } else {
    show(mus, on_off, sprite::off);
    write(store, keys::music, Switch::off);
    if (music != nullptr) {
      music->stop();
    }
  }
  // The arrows image stays as the scene gives it (the arrows-on sprite).
  if (read(store, keys::controls) == Steering::arrows) {
    p.log().line("arrows...");
    show(tilt, controls, sprite::tilt_off);
    write(store, keys::controls, Steering::arrows);
  }
  // At most one of the two branches runs, since the arrows branch leaves arrows stored.
  if (read(store, keys::controls) == Steering::tilt) {
    p.log().line("Tilt...");
    // on_arrow ignores a press unless this sprite shows, so without it the player could not switch
    // back to arrows.
    show(arrow, controls, sprite::arrows_off);
    show(tilt, controls, sprite::tilt_on);
    write(store, keys::controls, Steering::tilt);
  }
  show_tilt_note();
}

void ui_manager::show_tilt_note() {
  Process& p = process();
  if (Object* note = tilt_note.get()) {
    // The choice stays stored as it is: the level's arrows keep steering.
    note->set_active(read(p.store(), keys::controls) == Steering::tilt && !p.input().tilt_available);
  }
}

void ui_manager::on_sound() {
  click_btn();
  Process& p = process();
  // Read before show replaces the sprite. With on showing, the press draws off, stores off and
  // sets the volume to 0.
  const bool was_on = shows(snd, on_off, sprite::on);
  show(snd, on_off, was_on ? sprite::off : sprite::on);
  write(p.store(), keys::sound, was_on ? Switch::off : Switch::on);
  p.audio().set_master_volume(was_on ? 0.0F : 1.0F);
}

void ui_manager::on_music() {
  click_btn();
  const bool was_on = shows(mus, on_off, sprite::on);
  show(mus, on_off, was_on ? sprite::off : sprite::on);
  write(process().store(), keys::music, was_on ? Switch::off : Switch::on);
  // The choice is already stored, so it holds even when the scene has no music source.
  if (AudioSource* music = bg_music.get()) {
    was_on ? music->stop() : music->play();
  }
}

void ui_manager::on_arrow() {
  click_btn();
  // When arrows are already chosen, the press only clicks and nothing is written.
  if (!shows(arrow, controls, sprite::arrows_off)) {
    return;
  }
  show(arrow, controls, sprite::arrows_on);
  show(tilt, controls, sprite::tilt_off);
  write(process().store(), keys::controls, Steering::arrows);
  show_tilt_note();
}

// Mirror of on_arrow. Tilt is stored even where the device has none; the note then tells the
// player.
void ui_manager::on_tilt() {
  click_btn();
  if (!shows(tilt, controls, sprite::tilt_off)) {
    return;
  }
  show(arrow, controls, sprite::arrows_off);
  show(tilt, controls, sprite::tilt_on);
  write(process().store(), keys::controls, Steering::tilt);
  show_tilt_note();
}

void ui_manager::set_traffic() {
  if (const Slider* slider = traffic_intensity.get()) {
    write(process().store(), keys::t_intensity, slider->value());
  }
}

// Stores the first toggle that is on, counted from 1: evening gives 2, fog gives 4. play_free
// calls this before it starts loading.
void ui_manager::mode() {
  Store& store = process().store();
  const auto first_on = [](std::initializer_list<const Ref<Toggle>*> toggles) -> std::int32_t {
    std::int32_t choice = 1;
    for (const Ref<Toggle>* toggle : toggles) {
      if (const Toggle* t = toggle->get(); t != nullptr && t->is_on()) {
        return choice;
      }
      // A missing toggle still uses up its number, so is_night stays 3 without is_evening.
      ++choice;
    }
    return 0;
  };
  // No toggle on leaves the stored choice as it was.
  if (const std::int32_t time_of_day = first_on({&is_day, &is_evening, &is_night}); time_of_day != 0) {
    write(store, keys::mode, time_of_day);
  }
  if (const std::int32_t weather = first_on({&is_normal, &is_rain, &is_snow, &is_fog}); weather != 0) {
    write(store, keys::weather, weather);
  }
}

} // namespace tav::game
