/*
 * Builds a canvas of house ads under its own object and runs them from call to close. Placement
 * calls check readiness, then fill a view and show it; update re-places wanted banners, counts
 * down a delayed interstitial and times the videos. full_screen_ is the shared state: while it is
 * not none, no full-screen kind is ready, and end_full_screen is the normal way back, hiding the
 * panel, reloading the kind and releasing the game. The game is reached through the installed
 * hooks, which all instances share.
 */
#include "adservice/house_ads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "engine/store/settings.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace adservice {
namespace {

HouseAdHooks& hooks() {
  static HouseAdHooks installed;
  return installed;
}

void report(const std::string& event) {
  if (hooks().report) hooks().report(event);
}

void hold_game(bool held) {
  if (hooks().hold_game) hooks().hold_game(held);
}

constexpr int kSortOrder = 100;  // above every screen of the game
constexpr glm::vec2 kSmallBannerSize{468.0f, 60.0f};
constexpr glm::vec2 kMediumBannerSize{300.0f, 250.0f};
constexpr glm::vec2 kCloseButtonSize{120.0f, 48.0f};
constexpr glm::vec4 kBannerColour{0.11f, 0.35f, 0.62f, 1.0f};
constexpr glm::vec4 kPanelColour{0.05f, 0.08f, 0.14f, 0.96f};
constexpr glm::vec4 kButtonColour{0.95f, 0.65f, 0.1f, 1.0f};
constexpr glm::vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};

// The point of the screen each banner position code sits at, as a fraction of the screen.
glm::vec2 anchor_of(BannerPosition position) {
  // Indexed by the enum's value, so rows must stay in code order; y runs upward, 1 being the top
  // edge.
  static const std::array<glm::vec2, kBannerPositionCount> anchors = {{
      {0.5f, 1.0f},  // top
      {0.5f, 0.0f},  // bottom
      {0.0f, 1.0f},  // top left
      {1.0f, 1.0f},  // top right
      {0.0f, 0.0f},  // bottom left
      {1.0f, 0.0f},  // bottom right
      {0.5f, 0.5f},  // centre
  }};
  return anchors[static_cast<size_t>(position)];
}

// Where a banner may go when its position is taken, nearest first: along the same edge,
// then the opposite edge. Only a banner asked for the centre goes there: elsewhere it
// would cover the road ahead.
const std::vector<BannerPosition>& fallbacks_of(BannerPosition asked) {
  using P = BannerPosition;
  static const std::array<std::vector<P>, kBannerPositionCount> orders = {{
      {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight},
      {P::Bottom, P::BottomLeft, P::BottomRight, P::Top, P::TopLeft, P::TopRight},
      {P::TopLeft, P::Top, P::TopRight, P::BottomLeft, P::Bottom, P::BottomRight},
      {P::TopRight, P::Top, P::TopLeft, P::BottomRight, P::Bottom, P::BottomLeft},
      {P::BottomLeft, P::Bottom, P::BottomRight, P::TopLeft, P::Top, P::TopRight},
      {P::BottomRight, P::Bottom, P::BottomLeft, P::TopRight, P::Top, P::TopLeft},
      {P::Center, P::Bottom, P::Top, P::BottomLeft, P::BottomRight, P::TopLeft, P::TopRight},
  }};
  return orders[static_cast<size_t>(asked)];
}

// What a banner must leave in view: every control, label, gauge and map of the game's
// UI. Backdrops (a panel's dim, anything as big as a quarter of the screen) and empty
// or see-through graphics do not count.
bool in_the_way(const engine::UiDrawItem& item, glm::vec2 screen) {
  const engine::Graphic& graphic = *item.graphic;
  if (graphic.colour.a <= 0.0f) return false;
  if (const auto* text = engine::component_cast<engine::Text>(&graphic); text && text->text.empty())
    return false;
  // On a 1920 by 1080 screen the limit is 518400: a 400 by 100 button counts, a 960 by 540 panel
  // lands on the limit and does not.
  return item.rect.size.x * item.rect.size.y < 0.25f * screen.x * screen.y;
}

void anchor_at(engine::GameObject& view, BannerPosition position) {
  auto* rect = view.get_component<engine::RectTransform>();
  // With both anchors and the pivot on one point, the banner's own corner or edge meets the
  // screen's, and its rect shrinks from parent plus size to size alone: 468 by 60 for the small
  // one.
  rect->anchor_min = rect->anchor_max = rect->pivot = anchor_of(position);
}

bool clear_of(const engine::Rect& rect, const std::vector<engine::Rect>& occupied) {
  for (const engine::Rect& taken : occupied)
    if (rect.overlaps(taken)) return false;
  return true;
}

using Layout = engine::RectLayout;
const Layout kFill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

// Spread over the parent, grown by size.
Layout filling(glm::vec2 size) {
  return {kFill.anchor_min, kFill.anchor_max, kFill.pivot, {}, size};
}

engine::GameObject& element(engine::GameObject& parent, const std::string& name,
                            const Layout& layout) {
  return engine::create_ui_element(parent, name, layout);
}

engine::Text& label(engine::GameObject& parent, const std::string& name, const Layout& layout,
                    int font_size) {
  auto& text = element(parent, name, layout).add_component<engine::Text>();
  text.colour = kLightText;
  text.font_size = font_size;
  text.bold = true;
  text.alignment = engine::TextAlignment::middle_center;
  text.raycast_target = false;
  return text;
}

// A panel or banner: a coloured rect with a headline.
engine::GameObject& card(engine::GameObject& parent, const std::string& name, const Layout& layout,
                         glm::vec4 colour, int font_size) {
  // The label's name is the card's name plus "Text"; set_headline finds it by that rule. Cards
  // start inactive, so nothing shows until a placement asks.
  engine::GameObject& object = element(parent, name, layout);
  object.add_component<engine::Image>().colour = colour;
  label(object, name + "Text", kFill, font_size);
  object.set_active(false);
  return object;
}

void add_close_button(engine::GameObject& panel, engine::GameObject& service,
                      const std::string& name, const std::string& caption,
                      const std::string& method) {
  const Layout corner{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f}, kCloseButtonSize};
  engine::GameObject& object = element(panel, name, corner);
  object.add_component<engine::Image>().colour = kButtonColour;
  auto& button = object.add_component<engine::Button>();
  engine::UiBinding binding;
  binding.target.reset(&service);
  // The click is bound by name: this string and the method must match the names registered at the
  // end of the file.
  binding.component = "HouseAdService";
  binding.method = method;
  button.on_click.bindings.push_back(std::move(binding));
  label(object, name + "Text", kFill, 20).text = caption;
}

void set_headline(engine::GameObject* view, const std::string& text) {
  if (!view) return;
  if (auto* headline = view->transform().find(view->name + "Text"))
    if (auto* t = headline->game_object().get_component<engine::Text>()) t->text = text;
}

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->set_active(active);
}

bool shown(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->active_self();
}

}  // namespace

void HouseAdService::awake() {
  prepare();
}

// Runs its body once, whoever comes first: awake, a full-screen readiness query or a banner call.
// Views must exist before a placement fills them, and the loads make the full-screen kinds ready.
void HouseAdService::prepare() {
  if (prepared_) return;
  prepared_ = true;
  build_views();
  LoadInterstitial();
  LoadVideo();
  LoadRewardedVideo();
}

void HouseAdService::build_views() {
  engine::GameObject& self = *game_object();
  engine::GameObject& root = element(self, "HouseAdCanvas", kFill);
  root.add_component<engine::Canvas>().sort_order = kSortOrder;
  small_banner_.view.reset(
      &card(root, "HouseSmallBanner", filling(kSmallBannerSize), kBannerColour, 20));
  small_banner_.event = "house_small_banner_shown";
  medium_banner_.view.reset(
      &card(root, "HouseMediumBanner", filling(kMediumBannerSize), kBannerColour, 24));
  medium_banner_.event = "house_medium_banner_shown";
  engine::GameObject& interstitial = card(root, "HouseInterstitial", kFill, kPanelColour, 40);
  add_close_button(interstitial, self, "HouseInterstitialClose", "Close", "close_interstitial");
  interstitial_.reset(&interstitial);
  engine::GameObject& video = card(root, "HouseVideo", kFill, kPanelColour, 40);
  const Layout bottom{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 60.0f}, {600.0f, 60.0f}};
  countdown_.reset(&label(video, "HouseVideoCountdown", bottom, 28));
  add_close_button(video, self, "HouseVideoClose", "Skip", "close_video");
  video_.reset(&video);
}

HouseAdHooks set_house_ad_hooks(HouseAdHooks installed) {
  // All hooks are swapped together: one left empty in the new set falls back to its default, not
  // to the old hook.
  return std::exchange(hooks(), std::move(installed));
}

// Asked afresh on each call, so a change of either switch reaches the next readiness check. Both
// must agree: a hook that says true cannot override the player's off.
bool HouseAdService::ads_on() const {
  // The player can switch promotions off in the settings; then no kind is ever ready.
  return (!hooks().ads_on || hooks().ads_on()) &&
         engine::settings().get_bool(kPromotionsSetting, true);
}

bool HouseAdService::IsSmallBannerReady() {
  return ads_on() && small_banners;
}

bool HouseAdService::IsMediumBannerReady() {
  return ads_on() && medium_banners;
}

bool HouseAdService::IsInterstitialAdReady() {
  prepare();
  // The campaign flag is tested beside the loaded one because the latter is a copy from load time:
  // clearing interstitials bites at once, while setting it needs another load.
  return ads_on() && interstitials && interstitial_loaded_ && full_screen_free();
}

bool HouseAdService::IsVideoAdReady() {
  prepare();
  return ads_on() && videos && video_loaded_ && full_screen_free();
}

bool HouseAdService::IsRewardedAdReady() {
  prepare();
  return ads_on() && rewarded_videos && rewarded_loaded_ && full_screen_free();
}

// House ads ship with the game, so a load is done at once when the campaign has the kind.
void HouseAdService::LoadInterstitial() {
  interstitial_loaded_ = interstitials;
}
void HouseAdService::LoadVideo() {
  video_loaded_ = videos;
}
void HouseAdService::LoadRewardedVideo() {
  rewarded_loaded_ = rewarded_videos;
}

// One counter serves every topic and ad kind and is reduced by the size of the current pool: at 5
// with two snow promotions, 5 % 2 = 1 picks the second. The reference may point into promotions,
// so use it before that list changes.
const std::string& HouseAdService::next_promotion() {
  static const std::string none;
  const std::string topic = hooks().topic ? hooks().topic() : std::string();
  std::vector<const Promotion*> about;
  for (const Promotion& p : promotions)
    if (p.topic == topic) about.push_back(&p);
  if (about.empty())
    for (const Promotion& p : promotions) about.push_back(&p);
  // With no promotions at all the modulo below would divide by zero.
  if (about.empty()) return none;
  return about[next_promotion_++ % about.size()]->headline;
}

// A call for a banner already up counts as a new showing: it takes the next headline, may move,
// and is reported again once placed.
void HouseAdService::show_banner(Banner& banner, BannerPosition position) {
  engine::GameObject* view = banner.view.get();
  if (!view) return;
  banner.asked = position;
  banner.wanted = true;
  banner.reported = false;
  set_headline(view, next_promotion());
  place_banner(banner, occupied_rects());
}

void HouseAdService::hide_banner(Banner& banner) {
  // Hiding the view alone would last only until the next update placed it again.
  banner.wanted = false;
  set_active(banner.view, false);
}

std::vector<engine::Rect> HouseAdService::occupied_rects() const {
  std::vector<engine::Rect> occupied;
  const engine::UiSystem& ui = engine::UiSystem::get();
  const engine::Transform& own = transform();
  for (const engine::UiDrawItem& item : ui.draw_list()) {
    const engine::GameObject* object = item.graphic->game_object();
    // Without this a banner on screen would find itself in the way and leave its place.
    if (!object || object->transform().is_child_of(own)) continue;
    if (in_the_way(item, ui.screen_size())) occupied.push_back(item.rect);
  }
  return occupied;
}

void HouseAdService::place_banner(Banner& banner, const std::vector<engine::Rect>& occupied) {
  engine::GameObject* view = banner.view.get();
  if (!view || !banner.wanted) return;
  auto* rect = view->get_component<engine::RectTransform>();
  for (BannerPosition position : fallbacks_of(banner.asked)) {
    // The rect has to move first, as the overlap test measures it where it now stands. Asked for
    // Top with labels over Top and TopLeft, the loop settles on TopRight.
    anchor_at(*view, position);
    if (!clear_of(rect->screen_rect(), occupied)) continue;
    view->set_active(true);
    // The flag survives being hidden by a panel, so a banner that comes back is not reported
    // twice.
    if (!std::exchange(banner.reported, true)) report(banner.event);
    return;
  }
  // wanted stays set, so update tries again next frame.
  view->set_active(false);
}

void HouseAdService::ShowSmallBanner(BannerPosition position) {
  // Has to come first: the banner readiness check does not build the views, and show_banner drops
  // the call when there is none.
  prepare();
  if (IsSmallBannerReady()) show_banner(small_banner_, position);
}

void HouseAdService::ShowMediumBanner(BannerPosition position) {
  prepare();
  if (IsMediumBannerReady()) show_banner(medium_banner_, position);
}

void HouseAdService::HideSmallBannerEvent() {
  hide_banner(small_banner_);
}

void HouseAdService::HideMediumBannerEvent() {
  hide_banner(medium_banner_);
}

bool HouseAdService::small_banner_shown() const {
  return shown(small_banner_.view);
}

bool HouseAdService::medium_banner_shown() const {
  return shown(medium_banner_.view);
}

void HouseAdService::ShowInterstitial() {
  // A second call while one is pending is ignored, so it cannot restart the delay.
  if (!IsInterstitialAdReady() || !interstitial_ || interstitial_pending()) return;
  // A negative value means nothing is pending, so a negative delay is clamped to zero and opens at
  // once.
  interstitial_due_ = std::max(interstitial_delay, 0.0f);
  if (interstitial_due_ == 0.0f) open_interstitial();
}

void HouseAdService::open_interstitial() {
  // Cleared before the check, so an attempt that fails is dropped, not retried each frame.
  // Readiness is asked again because ads may have been switched off during the delay.
  interstitial_due_ = -1.0f;
  if (!IsInterstitialAdReady()) return;
  interstitial_loaded_ = false;
  full_screen_ = FullScreen::interstitial;
  hold_game(true);
  set_headline(interstitial_.get(), next_promotion());
  set_active(interstitial_, true);
  report("house_interstitial_shown");
}

void HouseAdService::ShowVideo() {
  if (!IsVideoAdReady()) return;
  video_loaded_ = false;
  start_video(FullScreen::video, video_seconds, nullptr);
  report("house_video_shown");
}

void HouseAdService::ShowRewardedVideo(RewardUserDelegate callback) {
  if (!IsRewardedAdReady()) return;
  rewarded_loaded_ = false;
  start_video(FullScreen::rewarded, rewarded_seconds, std::move(callback));
  report("house_rewarded_shown");
}

// Runs both video kinds on one panel; they differ in length, countdown wording and reward.
// full_screen_ and seconds_left_ must be set before refresh_countdown, which reads both.
void HouseAdService::start_video(FullScreen kind, float seconds, RewardUserDelegate reward) {
  if (!video_) return;
  interstitial_due_ = -1.0f;  // one full-screen ad is enough for a screen
  full_screen_ = kind;
  seconds_left_ = seconds;
  reward_ = std::move(reward);
  hold_game(true);
  set_headline(video_.get(), next_promotion());
  refresh_countdown();
  set_active(video_, true);
}

void HouseAdService::refresh_countdown() {
  engine::Text* text = countdown_.get();
  if (!text) return;
  // Rounding up keeps the display from reaching 0 early: 4.2 reads 5 and 0.3 reads 1.
  const int seconds = static_cast<int>(std::ceil(std::max(seconds_left_, 0.0f)));
  const char* what = full_screen_ == FullScreen::rewarded ? "Reward in " : "Video ends in ";
  text->text = what + std::to_string(seconds);
}

// Banners come first, then the pending interstitial, then the running video. Switching ads off
// hides banners and drops a pending interstitial, but a video already up runs to its end, reward
// included.
void HouseAdService::update() {
  if (!ads_on()) {
    HideSmallBannerEvent();
    HideMediumBannerEvent();
    interstitial_due_ = -1.0f;
  }
  if (small_banner_.wanted || medium_banner_.wanted) {
    // Gathered once for both banners, and not at all when neither is wanted, as it walks the whole
    // draw list.
    const std::vector<engine::Rect> occupied = occupied_rects();
    place_banner(small_banner_, occupied);
    place_banner(medium_banner_, occupied);
  }
  if (interstitial_pending()) {
    interstitial_due_ -= engine::Time::unscaled_delta_time();
    if (interstitial_due_ <= 0.0f) open_interstitial();
  }
  // An interstitial has no timer; it waits for close_interstitial.
  if (full_screen_ != FullScreen::video && full_screen_ != FullScreen::rewarded) return;
  seconds_left_ -= engine::Time::unscaled_delta_time();
  if (seconds_left_ > 0.0f) return refresh_countdown();
  // Kind and callback are taken out first, because end_full_screen resets the kind. The reward
  // runs last, with the game released and the slot free, so it may itself show another ad; the
  // exchange leaves nothing behind for a second call.
  const bool rewarded = full_screen_ == FullScreen::rewarded;
  RewardUserDelegate reward = std::exchange(reward_, nullptr);
  end_full_screen();
  if (!rewarded) return;
  report("house_rewarded_earned");
  if (reward) reward();
}

void HouseAdService::close_interstitial() {
  if (full_screen_ == FullScreen::interstitial) end_full_screen();
}

void HouseAdService::close_video() {
  if (full_screen_ != FullScreen::video && full_screen_ != FullScreen::rewarded) return;
  if (full_screen_ == FullScreen::rewarded) report("house_rewarded_skipped");
  reward_ = nullptr;
  end_full_screen();
}

// Pairs with the hold_game(true) of open_interstitial and start_video: with nothing up it returns
// early, so no release is sent without a hold.
void HouseAdService::end_full_screen() {
  switch (full_screen_) {
    case FullScreen::interstitial:
      set_active(interstitial_, false);
      LoadInterstitial();
      break;
    case FullScreen::video:
      set_active(video_, false);
      LoadVideo();
      break;
    case FullScreen::rewarded:
      set_active(video_, false);
      LoadRewardedVideo();
      break;
    case FullScreen::none:
      return;
  }
  full_screen_ = FullScreen::none;
  hold_game(false);
}

// Releases the game when the service goes away in the middle of an ad, since the hold lives
// outside it. The reward is forfeited and nothing is reported.
void HouseAdService::on_destroy() {
  if (full_screen_free()) return;
  full_screen_ = FullScreen::none;
  reward_ = nullptr;
  hold_game(false);
}

}  // namespace adservice

// Scene data and button bindings refer to these names as text, so renaming one breaks them without
// a compile error.
REGISTER_COMPONENT(adservice::HouseAdService, "HouseAdService") {
  using S = adservice::HouseAdService;
  t.field("small_banners", &S::small_banners)
      .field("medium_banners", &S::medium_banners)
      .field("interstitials", &S::interstitials)
      .field("videos", &S::videos)
      .field("rewarded_videos", &S::rewarded_videos)
      .field("video_seconds", &S::video_seconds)
      .field("rewarded_seconds", &S::rewarded_seconds)
      .field("interstitial_delay", &S::interstitial_delay)
      .field("promotions", &S::promotions);
  t.method("close_interstitial", &S::close_interstitial)
      .method("close_video", &S::close_video)
      .method("LoadInterstitial", &S::LoadInterstitial)
      .method("LoadVideo", &S::LoadVideo)
      .method("LoadRewardedVideo", &S::LoadRewardedVideo)
      .method("ShowInterstitial", &S::ShowInterstitial)
      .method("ShowVideo", &S::ShowVideo);
}
