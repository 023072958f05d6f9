#include "game_host.h"

#include <array>
#include <cstdio>
#include <utility>

#include "app/scene_catalogue.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/input.h"
#include "hand_line.h"
#include "letterbox.h"
#include "script_timeline.h"

namespace host {

namespace {

// Longer stalls (a debugger, a suspended laptop, a tab brought back) are dropped rather than
// caught up, and one frame runs at most a few steps.
constexpr double kLongestGap = 0.25;
constexpr int kMostStepsPerFrame = 8;

}  // namespace

GameHost::GameHost(const HostSetup& setup) : setup_(setup) {
    SDL_Renderer* renderer = setup_.renderer;
    drawing_ = std::make_unique<DrawingServices>(renderer, setup_.dataDir);
    eng::sdl::FontBook& fonts = *drawing_->fonts;
    sound_ = std::make_unique<eng::sdl::MixerSound>(setup_.dataDir, setup_.soundOpening);
    panels_ = std::make_unique<PlatformPanels>(*setup_.links, setup_.panels);
    panels_->cover().covered = [this] { syncLifecycle(); };
    panels_->cover().uncovered = [this] {
        if (assists_ && panelsAdvancing_) assists_->panelClosedByItself();
        syncLifecycle();
    };
    engine_ = std::make_unique<eng::Engine>(FurbishApp::engineDefinition(
        {drawing_->textures.get(), drawing_->measurer.get(), sound_.get(), setup_.store, &panels_->gate(), &panels_->ads()}));
    const eng::EngineScope scope(*engine_);  // what the game's parts set up is this engine's
    engine_->connectVideoSource(&panels_->video());
    app_ = std::make_unique<FurbishApp>();
    drawer_ = std::make_unique<eng::sdl::SceneDrawer>(renderer, fonts);
    drawer_->setIncremental(setup_.drawsOnlyChanges);
    painter_ = std::make_unique<PanelPainter>(renderer, fonts);
    player_ = std::make_unique<ScriptPlayer>(*panels_, *engine_, *setup_.store, log_, [this](bool away) { setScriptAway(away); });
    player_->routeTouches([this](ScriptPlayer::Touch phase, eng::Vec2 at) {
        if (phase == ScriptPlayer::Touch::Down) touchDown(at);
        else if (phase == ScriptPlayer::Touch::Move) touchMove(at);
        else touchUp(at);
    });
    if (setup_.assists) {
        AssistSettings settings = *setup_.assists;
        settings.keepAspect = setup_.fit == Fit::Kept;
        assists_ = std::make_unique<GameAssists>(renderer, fonts, settings);
        if (setup_.tellsPhotos && assists_->camera())
            assists_->camera()->shelf().told = [this](const std::string& name, const std::string& why) { tellPhoto(name, why); };
        if (setup_.tellsHand)
            assists_->onHand([this](assist::HelpingHand::Change change) {
                log_.setTime(clock_.time());
                assist::tellHand(log_, change, assists_->hand().move());
                std::fflush(stdout);
            });
    }
    if (setup_.grownups) {
        PhotoShelf* shelf = assists_ && assists_->camera() ? &assists_->camera()->shelf() : nullptr;
        corner_ = std::make_unique<GrownupsCorner>(panels_->cover(), shelf, *setup_.grownups, *setup_.store);
        panels_->attach(corner_.get());
    }
}

GameHost::~GameHost() = default;

bool GameHost::markShown() const {
    const eng::Scene* scene = engine_->runningScene();
    return corner_ && !panels_->up() && scene && scene->name() == catalogue::nameOf(catalogue::SceneId::Home);
}

void GameHost::openCorner() {
    panels_->gate().askFor("the grown-ups' corner", [this] { corner_->show(); });
}

// {"ev":"photo","name":…,"kept":true} once a photo is kept; "kept":false with "why" when refused.
void GameHost::tellPhoto(const std::string& name, const std::string& why) {
    log_.setTime(clock_.time());
    auto j = log_.begin("photo").key("name").str(name).key("kept").boolean(why.empty());
    if (!why.empty()) j.key("why").str(why);
    log_.emit();
    std::fflush(stdout);
}

void GameHost::launch(const std::string& start) {
    const eng::EngineScope scope(*engine_);
    if (start.empty()) app_->launched(*engine_);
    else app_->launched(*engine_, [start] { return catalogue::makeNamed(start); });
}

void GameHost::play(const std::vector<sim::Command>& script) { play(layOut(script, clock_)); }

void GameHost::play(Timeline timeline) { player_->add(std::move(timeline), clock_.frame()); }

void GameHost::catchUp(double seconds) {
    clock_.addRealTime(seconds, kLongestGap);
    for (int i = 0; clock_.frameDue() && i < kMostStepsPerFrame && !done(); ++i) {
        step();
        clock_.takeFrame();
    }
    clock_.dropBacklog();
}

void GameHost::step() {
    const eng::EngineScope scope(*engine_);
    followShape();
    if (const auto applied = player_->applyDue(clock_.frame()); !applied) failScript(applied.error().message);
    if (done()) return;
    if (through_ && through_(clock_.frame())) {
        done_ = true;
        return;
    }
    panelsAdvancing_ = true;
    panels_->advance(clock_.frameSeconds());
    panelsAdvancing_ = false;
    engine_->tick(clock_.frameSeconds());
    // Counted before the assists: what they tell is stamped with the time of this step.
    clock_.count();
    if (assists_) assists_->advance(*engine_, clock_.frameSeconds(), panels_->up() || away() || portrait_, panels_->gate().isUp());
    if (portrait_) turnSign_.advance(clock_.frameSeconds());
    if (stepped_) stepped_();
}

// A script line that cannot be carried out: one clear line, then the run ends with status 2
// (or the platform is told, and the game goes on).
void GameHost::failScript(const std::string& message) {
    std::fprintf(stderr, "furbish: %s\n", message.c_str());
    if (scriptFailed_) {
        scriptFailed_(message);
        return;
    }
    done_ = true;
    status_ = 2;
}

// The game with the panels and the note over it, in one frame of the scene drawer; while an
// assist draws over the game, all of it is painted with the renderer over the drawn frame.
// Returns the view's areas that changed (see SceneDrawer::draw).
const std::vector<eng::sdl::PixelBox>& GameHost::drawFrame(bool onlyChanges) {
    const eng::EngineScope scope(*engine_);
    SDL_Renderer* renderer = setup_.renderer;
    const bool kept = setup_.fit == Fit::Kept;
    SDL_Rect area{};
    if (kept) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        area = Letterbox{static_cast<float>(w), static_cast<float>(h)}.area();
        SDL_RenderSetViewport(renderer, &area);
    }
    const bool assists = assistsDrawOver();
    over_.clear();
    if (!assists) {
        painter_->paintInto(&over_);
        paintOverGame(false);
        painter_->paintInto(nullptr);
    }
    const auto& changed = drawer_->draw(*engine_, onlyChanges, &over_);
    if (assists) {
        assists_->drawOverGame(*engine_);
        paintOverGame(true);
    }
    if (kept) fillBars(area);
    if (portrait_) turnSign_.draw(renderer);
    shownWhole_ = true;
    return changed;
}

// The view outside the game's area, in the bars' colour (a renderer may clear the whole view
// while it draws the game).
void GameHost::fillBars(const SDL_Rect& area) {
    SDL_Renderer* renderer = setup_.renderer;
    SDL_RenderSetViewport(renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Color bar = setup_.barColour;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bar.r, bar.g, bar.b, 255);
    const std::array<SDL_Rect, 4> bars{{{0, 0, area.x, h},
                                        {area.x + area.w, 0, w - area.x - area.w, h},
                                        {0, 0, w, area.y},
                                        {0, area.y + area.h, w, h - area.y - area.h}}};
    for (const auto& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer, &b);
}

// The panels, the assists over them and the note, with the renderer's assists or without.
void GameHost::paintOverGame(bool assistsWithRenderer) {
    if (markShown()) {
        painter_->begin();
        GrownupsCorner::paintMark(*painter_);
    }
    panels_->draw(*painter_);
    if (assists_ && assistsWithRenderer) assists_->drawOverPanels(*painter_);
    else if (assists_) assists_->paintOverPanels(*painter_);
    if (setup_.paintsNote && !setup_.store->saving()) drawNotSavingNote();
}

// For a grown-up: small, in a corner, over whatever the game shows.
void GameHost::drawNotSavingNote() {
    painter_->begin();
    painter_->fill({4, 4, 188, 18}, eng::kBlack, 110);
    painter_->text("Progress is not being saved", {98, 13}, 11, eng::kWhite);
}

// Draws and presents a frame. Drawing only changes (the software renderer), while no assist
// is drawn over the game (now or in the last frame) and the game fills the view, only what
// changed, panels and notes included, is copied to the view and sent to the display: an idle
// menu, or a panel standing still, costs next to nothing.
void GameHost::showFrame() {
    const bool assists = assistsDrawOver() || portrait_;
    const bool onlyChanges = setup_.drawsOnlyChanges && drawer_->software() && !assists && !assistsShown_ && !shownWhole_ &&
                             setup_.fit == Fit::Exact;
    assistsShown_ = assists;
    if (!onlyChanges) {
        drawFrame();
        shownWhole_ = false;
        SDL_RenderPresent(setup_.renderer);
        return;
    }
    const auto& changed = drawFrame(true);
    shownWhole_ = false;
    SDL_RenderFlush(setup_.renderer);
    std::array<SDL_Rect, 16> rects{};
    int n = 0;
    for (const auto& a : changed) {
        if (n == static_cast<int>(rects.size())) break;
        rects[static_cast<size_t>(n++)] = {a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    }
    if (n > 0) SDL_UpdateWindowSurfaceRects(setup_.window, rects.data(), n);
}

void GameHost::handle(const SDL_Event& e) {
    const eng::EngineScope scope(*engine_);
    if (e.type == SDL_KEYUP) {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool back = k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
        panels_->keyUp(*engine_, back ? eng::kKeyBack : eng::kKeyOther);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(setup_.window, &w, &h);
    const eng::sdl::ExactFit view{static_cast<float>(w), static_cast<float>(h), engine_->designSize()};
    eng::sdl::OneTouch::Touch t{};
    if (!touch_.read(e, view, t)) return;
    // With the shape kept, the point on the view is read again into the letterboxed game.
    if (setup_.fit == Fit::Kept) t.at = Letterbox{view.width, view.height}.toDesign(view.toWindow(t.at));
    using Phase = eng::sdl::OneTouch::Phase;
    // A touch that begins in a bar beside the game, or on the turn sign, does nothing at all.
    if (t.phase == Phase::Down) swallowing_ = portrait_ || inBar(t.at);
    if (swallowing_) {
        if (t.phase == Phase::Up) swallowing_ = false;
        return;
    }
    switch (t.phase) {
    case Phase::Down: touchDown(t.at); break;
    case Phase::Move: touchMove(t.at); break;
    case Phase::Up: touchUp(t.at); break;
    }
}

bool GameHost::inBar(eng::Vec2 p) const {
    if (setup_.fit != Fit::Kept) return false;
    const eng::Size design = engine_->designSize();
    return p.x < 0 || p.y < 0 || p.x > design.w || p.y > design.h;
}

// On a view taller than wide (when the platform asks for landscape) the game is held under
// the turn sign; turned, it goes on by itself.
void GameHost::followShape() {
    if (!setup_.asksLandscape) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(setup_.renderer, &w, &h);
    const bool portrait = h > w;
    if (portrait == portrait_) return;
    portrait_ = portrait;
    turnSign_.restart();
    syncLifecycle();
}

void GameHost::backKey() {
    const eng::EngineScope scope(*engine_);
    panels_->keyUp(*engine_, eng::kKeyBack);
}

// A scripted run follows its own background and foreground commands, not the desktop's focus.
// With the assists the game stays paused, under its cover, until the player touches it again.
void GameHost::toBackground() {
    const eng::EngineScope scope(*engine_);
    if (setup_.followsOnlyScript) return;
    away_ = true;
    if (assists_) assists_->pause();
    syncLifecycle();
}

void GameHost::toForeground() {
    const eng::EngineScope scope(*engine_);
    if (minimized_ || (assists_ && assists_->paused())) return;
    away_ = false;
    syncLifecycle();
}

void GameHost::setScriptAway(bool away) {
    scriptAway_ = away;
    syncLifecycle();
}

// The game is in the foreground only while the view is there, no panel covers it and the
// script has not sent it away. Back, the wall clock starts afresh.
void GameHost::syncLifecycle() {
    if (setup_.holdsSoundAway) sound_->setPaused(away() || portrait_);
    const bool background = away() || portrait_ || panels_->up();
    if (background == background_) return;
    background_ = background;
    if (background) {
        app_->enteredBackground();
        return;
    }
    clock_.dropBacklog();
    app_->enteredForeground();
}

// Every touch passes the assists first: a touch that resumes the paused game, or one just
// after a panel closed by itself, goes no further.
void GameHost::touchDown(eng::Vec2 p) {
    const bool paused = assists_ && assists_->paused();
    if (assists_ && !assists_->letThrough(GameAssists::Phase::Down)) {
        if (paused && !minimized_) {
            away_ = false;
            syncLifecycle();
        }
        return;
    }
    // The grown-ups' mark takes its touch whole: the game never sees it.
    touchOnMark_ = markShown() && GrownupsCorner::kMark.contains(p);
    if (touchOnMark_) return;
    panels_->touchDown(*engine_, p);
}

void GameHost::touchMove(eng::Vec2 p) {
    if (assists_ && !assists_->letThrough(GameAssists::Phase::Move)) return;
    if (touchOnMark_) return;
    panels_->touchMove(*engine_, p);
}

void GameHost::touchUp(eng::Vec2 p) {
    if (assists_ && !assists_->letThrough(GameAssists::Phase::Up)) return;
    if (std::exchange(touchOnMark_, false)) {
        if (markShown() && GrownupsCorner::kMark.contains(p)) openCorner();
        return;
    }
    panels_->touchUp(*engine_, p);
}

void GameHost::recordFrame(double logicSeconds, double drawSeconds) {
    if (!stats_) return;
    static const std::string kNone = "-";
    const eng::Scene* scene = engine_->runningScene();
    const bool over = panels_->up() || !setup_.store->saving() || assistsShown_;
    stats_->frame(scene ? scene->name() : kNone, logicSeconds, drawSeconds, {drawer_->drawnPixels(), over});
}

bool GameHost::writeStats() const { return stats_ && stats_->write(*drawing_->textures); }

}  // namespace host
