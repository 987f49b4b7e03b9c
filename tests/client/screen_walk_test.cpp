// A walk over every screen, sub-panel and popup of the three scenes, each
// opened the way the game opens it, painted into an ImGui frame that no
// backend renders, in the game font. What the painter drew is checked as a
// player would read it: no blank button, no internal name, no words wider
// than their widget or smaller than 14 px at 720 lines, no two texts on top
// of each other, and no bar that ignores its progress; and on a 16:9, a 4:3
// and a 21:9 screen alike, nothing shown off the screen.

#include "client/fonts.hpp"
#include "client/widget_painter.hpp"
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/state/game_stats.hpp"
#include "platform/minimap.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"
#include "platform/vehicle.hpp"
#include "tests/engine/probe.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tav::client {
namespace {

std::string words_of(std::string name) {
  std::replace(name.begin(), name.end(), '_', ' ');
  if (!name.empty()) {
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  }
  return name;
}

/// The names a player must never read: an object's name as it stands where
/// it is no word ("fine_pop"), and every sprite's name, also as words (a
/// sprite "fine_popup" as "Fine popup"). An object named "menu" may well be
/// labelled "Menu".
std::set<std::string> internal_names(const World& world) {
  std::set<std::string> names;
  for (const Object* object : world.objects()) {
    if (object->name().find('_') != std::string::npos) {
      names.insert(object->name());
    }
    if (const auto* image = object->get<Image>(); image != nullptr && image->sprite) {
      names.insert(image->sprite->name);
      names.insert(words_of(image->sprite->name));
    }
  }
  return names;
}

bool has_icon_or_words(const Object& object) {
  if (const auto* text = object.get<Text>(); text != nullptr && text->enabled() && !text->text.empty()) {
    return true;
  }
  if (const auto* look = object.get<Look>();
      look != nullptr && look->enabled() && (!look->look.text.empty() || look->look.icon != Icon::none)) {
    return true;
  }
  const auto* image = object.get<Image>();
  return image != nullptr && image->enabled() && image->sprite &&
         (!image->sprite->look.text.empty() || image->sprite->look.icon != Icon::none);
}

/// The outermost shown modal `object` is in, or nullptr: words of different
/// modals, or of a modal and what lies beneath it, never meet the eye together.
const Object* modal_of(const Object& object) {
  const Object* outermost = nullptr;
  for (const Object* at = &object; at != nullptr; at = at->parent()) {
    if (const auto* look = at->get<Look>(); look != nullptr && look->enabled() && look->modal) {
      outermost = at;
    }
  }
  return outermost;
}

/// The canvas rect of the widget an object shows, or nullptr.
const UiRect* shown_rect(const Object& object) {
  const auto on = [](const auto* widget) { return widget != nullptr && widget->enabled(); };
  if (const auto* w = object.get<Button>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<Image>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<Slider>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<Toggle>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<HoldButton>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<SteeringWheel>(); on(w)) {
    return &w->rect;
  }
  if (const auto* w = object.get<Minimap>(); on(w)) {
    return &w->rect;
  }
  const auto* text = object.get<Text>();
  return on(text) && !text->text.empty() ? &text->rect : nullptr;
}

bool overlap(const PaintRecord::Words& a, const PaintRecord::Words& b) {
  constexpr float slack = 1.0F;
  return a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 && b.y0 + slack < a.y1;
}

class ScreenWalk : public ::testing::Test {
protected:
  ScreenWalk() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0F, 720.0F);
    io.DeltaTime = 1.0F / 60.0F;
    font = load_game_font(*io.Fonts);
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ScreenWalk() override { ImGui::DestroyContext(); }
  ScreenWalk(const ScreenWalk&) = delete;
  ScreenWalk& operator=(const ScreenWalk&) = delete;

  /// Everything a player would find wrong on the screen `process` shows, on a screen of `size` pixels.
  std::vector<std::string> problems(const World& world, const std::string& screen, Vec2 size) {
    PaintRecord record;
    ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
    ImGui::NewFrame();
    paint_widgets(world, size, *ImGui::GetBackgroundDrawList(), font, kept, &record);
    ImGui::EndFrame();
    std::vector<std::string> found;
    const auto say = [&](const std::string& what) { found.push_back(screen + ": " + what); };
    const std::set<std::string> names = internal_names(world);
    std::set<const Object*> barred;
    for (const auto& bar : record.bars) {
      barred.insert(bar.owner);
      if (std::abs(bar.shown - bar.given) > 0.02F) {
        say(bar.owner->path() + " shows " + std::to_string(bar.shown) + " of its progress " +
            std::to_string(bar.given));
      }
    }
    const std::size_t from = order.modal_shown() ? order.modal_from : 0;
    for (std::size_t i = 0; i < order.drawn.size(); ++i) {
      const Object& object = *order.drawn[i];
      if (const UiRect* rect = shown_rect(object)) {
        // Where the painter draws it and the hit tests take presses for it.
        const UiRect at = placed_rect(object, *rect, size);
        if (at.x < -1.0F || at.y < -1.0F || at.x + at.w > size.x + 1.0F || at.y + at.h > size.y + 1.0F) {
          say(object.path() + " is drawn off the screen, at " + std::to_string(at.x) + ", " +
              std::to_string(at.y) + " size " + std::to_string(at.w) + " x " + std::to_string(at.h));
        }
      }
      const auto* button = object.get<Button>();
      if (button != nullptr && button->enabled() && i >= from && !has_icon_or_words(object)) {
        say("button " + object.path() + " has neither words nor an icon");
      }
      const auto* image = object.get<Image>();
      const bool partial =
          image != nullptr && image->enabled() && image->fill_amount * object.transform().scale.x < 0.999F;
      if ((partial || (object.get<Slider>() != nullptr && object.get<Slider>()->enabled())) &&
          !barred.contains(&object)) {
        say(object.path() + " carries a progress its picture ignores");
      }
    }
    for (std::size_t i = 0; i < record.words.size(); ++i) {
      const auto& w = record.words[i];
      const std::string text(w.text);
      if (names.contains(text)) {
        say(w.owner->path() + " shows the internal name \"" + text + "\"");
      }
      if (w.x0 < w.rect_x0 - 1.0F || w.x1 > w.rect_x1 + 1.0F) {
        say("\"" + text + "\" of " + w.owner->path() + " is wider than its rect");
      }
      // 14 px at 720 lines, as tall again on a taller screen.
      if (w.size < 14.0F * size.y / 720.0F - 0.01F) {
        say("\"" + text + "\" of " + w.owner->path() + " is " + std::to_string(w.size) + " px high");
      }
      for (std::size_t j = i + 1; j < record.words.size(); ++j) {
        const auto& other = record.words[j];
        // A modal's board covers what is beneath it, words and all.
        const bool same_tier = modal_of(*w.owner) == modal_of(*other.owner);
        if (other.owner != w.owner && same_tier && overlap(w, other)) {
          say("\"" + text + "\" of " + w.owner->path() + " overlaps \"" + std::string(other.text) + "\" of " +
              other.owner->path());
        }
      }
    }
    return found;
  }

  ImFont* font = nullptr;
  WidgetPaintKept kept;
  WidgetOrder& order = kept.order;
};

struct Screen {
  std::string name;
  int scene;
  std::function<void(Process&)> open;
};

void press(Process& process, const std::string& path) {
  Object* object = process.world().find(path);
  ASSERT_NE(object, nullptr) << path;
  auto* button = object->get<Button>();
  ASSERT_NE(button, nullptr) << path;
  ASSERT_TRUE(button->press()) << path;
  process.frame();
}

void show(Process& process, const std::string& path) {
  Object* object = process.world().find(path);
  ASSERT_NE(object, nullptr) << path;
  object->set_active(true);
  process.frame();
}

void flag(Process& process, bool game::warning_manager_record::*which) {
  process.globals().get<game::warning_manager_record>().*which = true;
  process.frame();
}

// The dashboard raises these from the taxi each frame: a standing taxi is
// over a limit below nothing, and a tank near empty is low.
void speeding(Process& process) {
  process.globals().get<game::game_stats_record>().speed_limit = -1;
  process.frame();
}

void low_fuel(Process& process) {
  process.globals().get<game::game_stats_record>().current_gas = 0.1F;
  process.frame();
}

std::vector<Screen> every_screen() {
  const auto nothing = [](Process&) {};
  const auto to_modes = [](Process& p) {
    press(p, "main_ui/play");
    press(p, "auto_ui/play");
  };
  return {
      {"opening loading screen", content::opening_scene, nothing},
      {"title", content::menu_scene, nothing},
      {"settings", content::menu_scene, [](Process& p) { press(p, "main_ui/settings"); }},
      {"share", content::menu_scene, [](Process& p) { press(p, "main_ui/share"); }},
      {"more games", content::menu_scene, [](Process& p) { press(p, "main_ui/more_games"); }},
      {"quit confirmation", content::menu_scene, [](Process& p) { press(p, "main_ui/quit"); }},
      {"help", content::menu_scene, [](Process& p) { press(p, "main_ui/helped"); }},
      {"rating", content::menu_scene, [](Process& p) { press(p, "main_ui/rate"); }},
      {"mail", content::menu_scene, [](Process& p) { show(p, "rating/MailPannel"); }},
      {"showroom", content::menu_scene, [](Process& p) { press(p, "main_ui/play"); }},
      {"mode screen", content::menu_scene, to_modes},
      {"free ride", content::menu_scene,
       [&](Process& p) {
         to_modes(p);
         press(p, "mode_ui/free");
       }},
      {"career levels", content::menu_scene,
       [&](Process& p) {
         to_modes(p);
         press(p, "mode_ui/career");
       }},
      {"challenge levels", content::menu_scene,
       [&](Process& p) {
         to_modes(p);
         press(p, "mode_ui/challenge");
       }},
      {"loading overlay", content::menu_scene,
       [&](Process& p) {
         to_modes(p);
         press(p, "mode_ui/free");
         press(p, "panel/free_ride/start");
         for (int i = 0; i < 20; ++i) {
           p.frame();
         }
       }},
      {"level", content::level_scene, nothing},
      {"pause", content::level_scene, [](Process& p) { press(p, "hud/pause"); }},
      {"paged pause", content::level_scene, [](Process& p) { press(p, "hud/options"); }},
      {"speeding", content::level_scene, [](Process& p) { speeding(p); }},
      {"low fuel", content::level_scene, [](Process& p) { low_fuel(p); }},
      {"low time", content::level_scene,
       [](Process& p) { flag(p, &game::warning_manager_record::is_out_of_time); }},
      {"fine popup", content::level_scene,
       [](Process& p) {
         speeding(p);
         for (int i = 0; i < 21 * 60 && !p.world().find("hud/fine_pop")->active_self(); ++i) {
           p.frame();
         }
         p.frame();
       }},
      {"fuel popup", content::level_scene,
       [](Process& p) {
         low_fuel(p);
         press(p, "hud/warn/low_fuel");
       }},
      {"complete panel", content::level_scene, [](Process& p) { show(p, "hud/game_com"); }},
      {"failed panel", content::level_scene, [](Process& p) { show(p, "hud/game_fail"); }},
  };
}

TEST_F(ScreenWalk, EveryScreenAndPopupReadsAsAPlayerWouldReadIt) {
  std::vector<std::string> all;
  for (const Screen& screen : every_screen()) {
    const auto process = testing::fresh_process();
    content::install(*process);
    process->store().set_string("main_mode", "free");
    process->scenes().load(screen.scene);
    for (int i = 0; i < 3; ++i) {
      process->frame();
    }
    screen.open(*process);
    if (HasFatalFailure()) {
      return;
    }
    // 16:9 as the canvas, a 4:3 screen and a 21:9 one.
    for (const Vec2 size : {Vec2{1280.0F, 720.0F}, Vec2{1024.0F, 768.0F}, Vec2{2560.0F, 1080.0F}}) {
      const std::string at =
          std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
      const std::vector<std::string> found = problems(process->world(), at + " " + screen.name, size);
      all.insert(all.end(), found.begin(), found.end());
    }
  }
  std::string listed;
  for (const std::string& line : all) {
    listed += line + '\n';
  }
  EXPECT_TRUE(all.empty()) << all.size() << " problems:\n" << listed;
}

} // namespace
} // namespace tav::client
