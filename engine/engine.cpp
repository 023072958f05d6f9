/*
 * Runs a stack of scenes through time steps, fades and input. Changes of scene become queued
 * requests, which wait while a step pass or a fade is running. Removed scenes go to a graveyard
 * and are destroyed in sweep, after the handlers that may still be using them have returned. Calls
 * that may run scene code bind the engine to the thread first, so that nodes built inside can find
 * it through boundEngine. Input goes to the top scene, front-most node first, and a touch stays
 * with the nodes that claimed it.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/backends/headless/quiet_services.h"
#include "engine/emitter.h"
#include "engine/platform.h"

#include "engine/settings.h"
#include "engine/texture_cache.h"

namespace eng {

namespace {

// Per thread, and only for the length of a call: each thread binds the engine it runs.
thread_local Engine* tBound = nullptr;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "engine fault: %s\n", what);
    std::abort();
}

bool anyMissing(const Services& s) {
    return !s.textures || !s.text || !s.sound || !s.settings || !s.platform || !s.ads;
}

// Each service the host left null becomes the headless stand-in.
void fillIn(Services& s, headless::QuietServices& standIns) {
    const Services quiet = standIns.services();
    if (!s.textures) s.textures = quiet.textures;
    if (!s.text) s.text = quiet.text;
    if (!s.sound) s.sound = quiet.sound;
    if (!s.settings) s.settings = quiet.settings;
    if (!s.platform) s.platform = quiet.platform;
    if (!s.ads) s.ads = quiet.ads;
}

}  // namespace

// Scopes nest: one for engine B opened inside one for engine A binds A again when it ends. They
// must therefore end in reverse order of opening.
EngineScope::EngineScope(Engine& engine) : outer_(tBound), route_(engine.warnings()) { tBound = &engine; }

EngineScope::~EngineScope() { tBound = outer_; }

Engine* EngineScope::bound() { return tBound; }

Engine& boundEngine() {
    if (!tBound) fault("a node was built outside every engine scope");
    return *tBound;
}

Engine::Engine(EngineDefinition definition)
    : warnings_(definition.onWarning),
      definition_(std::move(definition)),
      clock_(definition_.framesPerSecond),
      emitterDefinitions_(std::make_unique<EmitterDefinitions>()) {
    if (anyMissing(definition_.services)) {
        const WarningRoute route(warnings_);  // an in-memory store may note its own problems
        standIns_ = std::make_unique<headless::QuietServices>();
        fillIn(definition_.services, *standIns_);
    }
    claims_.reserve(8);
    scratch_.reserve(64);
}

bool Engine::allDataIn() const { return definition_.services.platform->allDataIn(); }

Engine::~Engine() {
    const EngineScope scope(*this);  // scenes being destroyed may still reach their engine
    // Scenes are released by hand because the members' own destruction comes after `scope` has
    // ended, when this engine is no longer bound.
    fade_.leaving.reset();
    while (!stack_.empty()) stack_.pop_back();
    graveyard_.clear();
    requests_.clear();
}

Scene* Engine::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }
Scene* Engine::coveredScene() const { return stack_.size() < 2 ? nullptr : stack_[stack_.size() - 2].get(); }

Scene* Engine::shownScene() const {
    // In a one-second fade the leaving scene is shown up to 0.5 s and the new one from then on, so
    // the swap falls at full darkness.
    if (fade_.active && fade_.elapsed < fade_.duration / 2) return fade_.leaving.get();
    return runningScene();
}

float Engine::fadeDarkness() const {
    if (!fade_.active || fade_.duration <= 0) return 0;
    const double half = fade_.duration / 2;
    // Darkness climbs to 1 at the midpoint and falls again: with a duration of 1, it is 0.5 at
    // 0.25 s, 1 at 0.5 s and 0.5 at 0.75 s.
    const double t = fade_.elapsed < half ? fade_.elapsed / half : 1.0 - (fade_.elapsed - half) / half;
    return static_cast<float>(std::clamp(t, 0.0, 1.0));
}

void Engine::runFirst(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    const EngineScope scope(*this);
    own(*scene);
    if (observer_) observer_->sceneChange("run", scene->name(), 0.0);
    // With a scene already running, this acts as a replace without a fade.
    if (!stack_.empty()) {
        requests_.push_back({Request::Kind::Replace, std::move(scene), 0.0});
        if (!inPass_) applyRequests();
        return;
    }
    stack_.push_back(std::move(scene));
}

void Engine::replace(std::unique_ptr<Scene> scene, double fade, Leaving leaving) {
    if (!scene) return;
    // Takes effect at once, even if the request itself has to wait. Otherwise the old scene keeps
    // being stepped until its fade ends.
    if (Scene* top = runningScene(); top && leaving == Leaving::Stops) top->stopEverything();
    const EngineScope scope(*this);
    own(*scene);
    if (observer_) observer_->sceneChange("replace", scene->name(), fade);
    requests_.push_back({Request::Kind::Replace, std::move(scene), std::max(0.0, fade)});
    // Inside a step pass the request waits for the end of the tick. From a touch or key handler it
    // is applied right here, and the old scene lives on in the graveyard until the sweep.
    if (!inPass_) applyRequests();
}

void Engine::push(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    const EngineScope scope(*this);
    own(*scene);
    if (observer_) observer_->sceneChange("push", scene->name(), 0.0);
    requests_.push_back({Request::Kind::Push, std::move(scene), 0.0});
    if (!inPass_) applyRequests();
}

void Engine::pop() {
    const EngineScope scope(*this);
    if (Scene* top = runningScene(); top && observer_) observer_->sceneChange("pop", top->name(), 0.0);
    requests_.push_back({Request::Kind::Pop, nullptr, 0.0});
    if (!inPass_) applyRequests();
}

void Engine::own(Scene& scene) {
    scene.engine_ = this;
    scene.shareChanges(&changes_);
}

void Engine::end(int status) {
    // The first call decides the exit status; later ones are ignored.
    if (ended_) return;
    ended_ = true;
    exitStatus_ = status;
    if (observer_) observer_->exitRequested(status);
}

void Engine::applyRequests() {
    // A request waits while a fade runs; it is carried out when the fade has ended.
    while (!requests_.empty() && !fade_.active) {
        Request r = std::move(requests_.front());
        requests_.erase(requests_.begin());
        apply(std::move(r));
    }
}

void Engine::apply(Request r) {
    switch (r.kind) {
    case Request::Kind::Replace:
        if (!stack_.empty()) {
            std::unique_ptr<Scene> old = std::move(stack_.back());
            stack_.pop_back();
            if (r.fade > 0) {
                // The fade owns the old scene while the new one is already on top of the stack. No
                // running fade is overwritten, because applyRequests stops while one is active.
                fade_ = {true, r.fade, 0.0, std::move(old)};
            } else {
                old->markDying();
                graveyard_.push_back(std::move(old));
            }
        }
        stack_.push_back(std::move(r.scene));
        break;
    case Request::Kind::Push:
        stack_.push_back(std::move(r.scene));
        break;
    case Request::Kind::Pop:
        // The last scene is never popped; such a request is dropped without effect.
        if (stack_.size() > 1) {
            stack_.back()->markDying();
            graveyard_.push_back(std::move(stack_.back()));
            stack_.pop_back();
        }
        break;
    }
}

void Engine::stopLoop() {
    if (!loopRunning_) return;
    loopRunning_ = false;
    if (observer_) observer_->frameLoop(false);
}

void Engine::startLoop() {
    if (loopRunning_) return;
    loopRunning_ = true;
    if (observer_) observer_->frameLoop(true);
}

void Engine::tick(double dt) {
    if (!loopRunning_ || ended_) return;
    const EngineScope scope(*this);
    clock_.count();
    if (definition_.services.settings) definition_.services.settings->advance(dt);
    // From here to the end of the pass, scene changes are queued, so the two scenes being stepped
    // stay where they are.
    inPass_ = true;
    Scene* leaving = fade_.active ? fade_.leaving.get() : nullptr;
    Scene* top = runningScene();
    steps_.advance({leaving, top}, dt);
    if (fade_.active) {
        fade_.elapsed += dt;
        // The tolerance keeps rounding in the summed steps from costing the fade an extra frame.
        if (fade_.elapsed + kTimeEpsilon >= fade_.duration) {
            fade_.leaving->markDying();
            graveyard_.push_back(std::move(fade_.leaving));
            fade_ = {};
        }
    }
    inPass_ = false;
    // Comes after the fade's end, so requests that waited for it are carried out in the same tick.
    applyRequests();
    sweep();
}

void Engine::purgeClaims() {
    std::erase_if(claims_, [](Node* n) { return n->dying(); });
}

void Engine::sweep() {
    // Claims are plain pointers, so those to dying nodes must go before the nodes are destroyed
    // below.
    purgeClaims();
    const bool sceneLeft = !graveyard_.empty();
    graveyard_.clear();
    // The scenes that go let go of the pictures only they held.
    if (sceneLeft && definition_.services.textures) definition_.services.textures->letGoUnheld();
    if (fade_.leaving) fade_.leaving->reapDead();
    for (auto& s : stack_) s->reapDead();
}

bool Engine::acceptsInput() const { return loopRunning_ && !ended_ && !fade_.active && !stack_.empty(); }

namespace {

// Front-most first: the reverse of drawing order (children below z 0, the node, the rest).
void collectFrontToBack(Node& n, std::vector<Node*>& out, bool wantTouch) {
    // A hidden or dying node takes its whole subtree out of input.
    if (n.dying() || !n.visible()) return;
    const auto& order = n.drawOrder();
    auto it = order.rbegin();
    // For children at z -1, 0 and 2 the order is 2, 0, the node itself, then -1.
    for (; it != order.rend() && (*it)->z() >= 0; ++it) collectFrontToBack(**it, out, wantTouch);
    if (wantTouch ? n.touchHandler() != nullptr : static_cast<bool>(n.keyHandler())) out.push_back(&n);
    for (; it != order.rend(); ++it) collectFrontToBack(**it, out, wantTouch);
}

}  // namespace

void Engine::touchDown(Vec2 p) {
    if (!claims_.empty()) return;  // one touch at a time
    if (!acceptsInput()) return;
    const EngineScope scope(*this);
    scratch_.clear();
    Scene* scene = runningScene();
    collectFrontToBack(*scene, scratch_, true);
    for (Node* n : scratch_) {
        // The list was gathered before any handler ran, and an earlier handler may have marked a
        // later node as dying. Its memory stays valid until the sweep.
        if (n->dying() || !n->touchHandler()) continue;
        TouchHandler& h = *n->touchHandler();
        const bool claimed = h.down(p);
        if (claimed) claims_.push_back(n);
        // A claim that does not swallow lets the nodes behind claim the touch as well. A change of
        // scene ends the round, since the remaining nodes belong to the scene that was left.
        if ((claimed && h.swallows) || runningScene() != scene || fade_.active) break;
    }
    applyRequests();
    sweep();
}

void Engine::touchMove(Vec2 p) {
    if (claims_.empty() || !acceptsInput()) return;
    const EngineScope scope(*this);
    for (size_t i = 0; i < claims_.size(); ++i)
        if (!claims_[i]->dying() && claims_[i]->touchHandler()) claims_[i]->touchHandler()->move(p);
    applyRequests();
    sweep();
}

void Engine::touchUp(Vec2 p) {
    if (claims_.empty()) return;
    const EngineScope scope(*this);
    // If a fade began during the touch, the handlers are not told of its end, but the claims are
    // still cleared; otherwise touchDown would refuse every later touch.
    if (acceptsInput()) {
        for (size_t i = 0; i < claims_.size(); ++i)
            if (!claims_[i]->dying() && claims_[i]->touchHandler()) claims_[i]->touchHandler()->up(p);
    }
    claims_.clear();
    applyRequests();
    sweep();
}

void Engine::keyUp(int key) {
    if (!acceptsInput()) return;
    const EngineScope scope(*this);
    scratch_.clear();
    Scene* scene = runningScene();
    collectFrontToBack(*scene, scratch_, false);
    for (Node* n : scratch_) {
        // Keys have no claim or swallow: handlers are called in turn until one changes the scene
        // or starts a fade.
        if (runningScene() != scene || fade_.active) break;
        if (!n->dying() && n->keyHandler()) n->keyHandler()(key);
    }
    applyRequests();
    sweep();
}

}  // namespace eng
