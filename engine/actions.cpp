#include "engine/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/node.h"

namespace eng {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // every action its own allocation, so misuse is caught
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Blocks of up to 256 bytes in classes of 16, each class a list of freed blocks taken
// first. Memory is allocated only when a class has none left, and never handed back: the
// pool holds at most what the busiest moment needed. Each thread has its own, so that engines
// on several threads never share one; a block freed on another thread than it was taken on
// joins that thread's lists.
class Pool {
public:
    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        if (!kPooled || c >= kClasses) return ::operator new(size);
        if (Free* f = free_[c]) {
            free_[c] = f->next;
            return f;
        }
        return ::operator new((c + 1) * kGrain);
    }
    void give(void* p, std::size_t size) noexcept {
        if (!p) return;
        const std::size_t c = classOf(size);
        if (!kPooled || c >= kClasses) return ::operator delete(p);
        free_[c] = new (p) Free{free_[c]};
    }

private:
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kClasses = 16;
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    Free* free_[kClasses] = {};
};

// Trivially destroyed, so that actions freed at exit, after the thread's other objects have
// gone, still find it; the blocks on its lists stay allocated when a thread ends.
constinit thread_local Pool tPool;

// Out of line: inlined into Action's own new, GCC takes the plain allocation of a pool that is
// off (under AddressSanitizer) for a mismatch with Action's own delete.
[[gnu::noinline]] Pool& pool() { return tPool; }

// A fixed list of actions (and a flag for each) in pooled memory.
class StepList {
public:
    StepList(ActionPtr* items, std::size_t n)
        : n_(n), items_(n ? static_cast<ActionPtr*>(pool().take(bytes(n))) : nullptr) {
        for (std::size_t i = 0; i < n_; ++i) new (&items_[i]) ActionPtr(std::move(items[i]));
        std::fill(flags(), flags() + n_, 0);
    }
    ~StepList() {
        for (std::size_t i = 0; i < n_; ++i) items_[i].~ActionPtr();
        pool().give(items_, bytes(n_));
    }
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    Action& operator[](std::size_t i) const { return *items_[i]; }
    const ActionPtr* begin() const { return items_; }
    const ActionPtr* end() const { return items_ + n_; }
    char* flags() const { return reinterpret_cast<char*>(items_ + n_); }

private:
    static std::size_t bytes(std::size_t n) { return n * (sizeof(ActionPtr) + 1); }
    std::size_t n_;
    ActionPtr* items_;
};


// A step of fixed length that maps its progress t in [0, 1] onto the target. Its state is
// a lane's, so that the node can step it flat (see action_lane.h) with the same arithmetic.
class Timed : public Action {
public:
    bool step(Node& n, double& dt) final { return advance(n, dt); }
    Action* runningStep() final { return state_.elapsed < state_.duration ? this : nullptr; }
    // True when `dt` ends inside this started step: the common case of a running loop.
    bool endsLater(double dt) const { return lane::endsLater(state_, dt); }
    // The rest of `dt` inside this step (`endsLater(dt)` holds); uses all of it.
    void advanceWithin(Node& n, double& dt) {
        state_.elapsed += dt;
        dt = 0;
        apply(n, state_.elapsed * state_.perSecond);
    }
    // The step itself, callable without a virtual call by the composites.
    bool advance(Node& n, double& dt) {
        if (!lane::endsLater(state_, dt)) {
            dt = lane::leftAfter(state_, dt);
            state_.elapsed = state_.duration;
            apply(n, 1.0);
            return true;
        }
        advanceWithin(n, dt);
        return false;
    }
    lane::Kind lend(lane::State& out) const {
        if (kind_ != lane::Kind::None) out = state_;
        return kind_;
    }
    void takeBack(const lane::State& in) { state_ = in; }

    void start(Node& n) final {
        state_.elapsed = 0;
        begin(n);
    }

protected:
    // `kind`: how a lane steps it; Kind::None for a step only `update` can apply.
    Timed(double seconds, lane::Kind kind) : kind_(kind) {
        timed_ = true;
        state_.duration = std::max(0.0, seconds);
        state_.perSecond = state_.duration > 0 ? 1.0 / state_.duration : 0.0;
    }
    virtual void begin(Node& n) = 0;
    virtual void update(Node& n, double t) { (void)n, (void)t; }
    lane::State state_;

private:
    void apply(Node& n, double t) {
        if (kind_ == lane::Kind::None) return update(n, t);
        lane::apply(kind_, state_, t, n);
    }

    lane::Kind kind_;
};

class Move final : public Timed {
public:
    Move(Vec2 target, bool relative, double seconds) : Timed(seconds, lane::Kind::Move), target_(target), relative_(relative) {}

private:
    void begin(Node& n) override {
        state_.a = n.position();  // where it starts
        state_.b = state_.a;      // where it last put the node
        state_.c = relative_ ? target_ : target_ - state_.a;
    }
    Vec2 target_;
    bool relative_;
};

class Scale final : public Timed {
public:
    Scale(float to, double seconds) : Timed(seconds, lane::Kind::Scale), to_(to) {}

private:
    void begin(Node& n) override { state_.a = {n.scale(), to_}; }
    float to_;
};

class Rotate final : public Timed {
public:
    Rotate(float by, double seconds) : Timed(seconds, lane::Kind::Turn), by_(by) {}

private:
    void begin(Node& n) override { state_.a = {n.rotation(), by_}; }
    float by_;
};

class Tint final : public Timed {
public:
    Tint(Color to, double seconds) : Timed(seconds, lane::Kind::None), to_(to) {}

private:
    void begin(Node& n) override { from_ = n.tint(); }
    static std::uint8_t mix(std::uint8_t a, std::uint8_t b, double t) {
        return static_cast<std::uint8_t>(std::lround(a + (static_cast<double>(b) - a) * t));
    }
    void update(Node& n, double t) override { n.setTint({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)}); }
    Color to_, from_{};
};

class Wait final : public Timed {
public:
    explicit Wait(double seconds) : Timed(seconds, lane::Kind::Wait) {}

private:
    void begin(Node&) override {}
};

class Call final : public Action {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    bool step(Node&, double&) override {
        if (fn_) fn_();
        return true;
    }
    bool callsBack() const override { return true; }

private:
    std::function<void()> fn_;
};

// Steps one after another; `times` rounds of them (negative: forever), so that a loop of a
// sequence needs no wrapper around it.
class Sequence : public Action {
public:
    Sequence(ActionPtr* steps, std::size_t n) : steps_(steps, n) {
        calls_ = std::any_of(steps_.begin(), steps_.end(), [](const ActionPtr& a) { return a->callsBack(); });
    }
    bool callsBack() const override { return calls_; }
    // Only a plain sequence (one round) takes a loop's rounds in place: a sequence that
    // already loops keeps its own count and is wrapped, so loops of loops multiply.
    bool takesRounds() const { return times_ == 1; }
    void setRounds(int times) { times_ = times; }
    void start(Node&) override {
        index_ = 0;
        rounds_ = 0;
        started_ = false;
        running_ = nullptr;
    }
    Action* runningStep() override { return started_ && index_ < steps_.size() ? steps_[index_].runningStep() : nullptr; }
    // The lane, when lent, is the running timed step's. When that step ends in this frame it
    // is finished from the lane, whose state is the step's, and the sequence goes on from it;
    // otherwise the lane is handed back first. Then the step running now is lent out.
    bool stepLent(Node& n, double& dt, lane::Kind& kind, lane::State& state) override {
        bool finished = false;
        if (kind != lane::Kind::None && running_ && !lane::endsLater(state, dt)) {
            const double before = dt;
            lane::finish(kind, state, dt, n);
            running_ = nullptr;
            finished = stepFrom(n, dt, before, true);
        } else {
            if (kind != lane::Kind::None) {
                if (running_) running_->takeBack(state);
                else lane::giveBack(*this, kind, state);
            }
            finished = step(n, dt);
        }
        if (finished) kind = lane::Kind::None;
        else kind = running_ ? running_->lend(state) : lane::borrow(*this, state);
        return finished;
    }
    bool step(Node& n, double& dt) override {
        if (running_ && running_->endsLater(dt)) {  // inside a timed step that goes on past this frame
            running_->advanceWithin(n, dt);
            return false;
        }
        return stepFrom(n, dt, dt, false);
    }

private:
    // Steps on from the current step, or, with `justFinished`, from the one after it.
    // `before`: what was left of the frame when this round began.
    [[gnu::noinline]] bool stepFrom(Node& n, double& dt, double before, bool justFinished) {
        const auto epoch = detail::ActionEpoch::of(n);
        if (steps_.empty() || times_ == 0) return true;
        for (;;) {
            while (index_ < steps_.size()) {
                if (justFinished) {
                    justFinished = false;
                } else {
                    if (!stepCurrent(n, dt)) return false;
                    if (calls_ && detail::ActionEpoch::of(n) != epoch) return true;  // a call-back stopped us
                }
                ++index_;
                started_ = false;
            }
            ++rounds_;
            if (times_ >= 0 && rounds_ >= times_) return true;
            index_ = 0;
            if (times_ < 0 && dt >= before) return false;  // an endless round that takes no time: once a frame
            before = dt;
        }
    }
    // Starts the current step if it has not started, and steps it; true once it has finished.
    bool stepCurrent(Node& n, double& dt) {
        Action& s = steps_[index_];
        Timed* timed = s.timed() ? static_cast<Timed*>(&s) : nullptr;
        if (!started_) {
            started_ = true;
            running_ = timed;
            if (timed) timed->start(n);
            else s.start(n);
        }
        if (!(timed ? timed->advance(n, dt) : s.step(n, dt))) return false;
        running_ = nullptr;
        return true;
    }

    Timed* running_ = nullptr;  // the timed step under way, if any: first, beside the vtable
    StepList steps_;
    size_t index_ = 0;
    int times_ = 1;
    int rounds_ = 0;
    bool started_ = false;
    bool calls_ = false;
};

class Together : public Action {
public:
    Together(ActionPtr* parts, std::size_t n) : parts_(parts, n) {}
    bool callsBack() const override {
        return std::any_of(parts_.begin(), parts_.end(), [](const ActionPtr& a) { return a->callsBack(); });
    }
    void start(Node& n) override {
        std::fill(parts_.flags(), parts_.flags() + parts_.size(), 0);
        for (const auto& p : parts_) p->start(n);
    }
    bool step(Node& n, double& dt) override {
        const auto epoch = detail::ActionEpoch::of(n);
        char* done = parts_.flags();
        double left = dt;
        bool all = true;
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (done[i]) continue;
            double mine = dt;
            done[i] = parts_[i].step(n, mine);
            if (detail::ActionEpoch::of(n) != epoch) return true;
            if (done[i]) left = std::min(left, mine);
            else all = false;
        }
        dt = all ? left : 0;
        return all;
    }

private:
    StepList parts_;  // each with its flag: finished
};

class Repeat : public Action {
public:
    Repeat(int times, ActionPtr body) : times_(times), body_(std::move(body)), calls_(body_->callsBack()) {}
    bool callsBack() const override { return calls_; }
    Action* runningStep() override { return times_ != 0 && (times_ < 0 || count_ < times_) ? body_->runningStep() : nullptr; }
    void start(Node& n) override {
        count_ = 0;
        if (times_ != 0) body_->start(n);
    }
    bool step(Node& n, double& dt) override {
        const auto epoch = detail::ActionEpoch::of(n);
        while (times_ < 0 || count_ < times_) {
            const double before = dt;
            if (!body_->step(n, dt)) return false;
            if (calls_ && detail::ActionEpoch::of(n) != epoch) return true;
            ++count_;
            if (times_ >= 0 && count_ >= times_) return true;
            body_->start(n);
            if (dt >= before && times_ < 0) return false;  // an instant body runs once a frame
        }
        return true;
    }

private:
    int times_;  // negative: forever
    int count_ = 0;
    ActionPtr body_;
    bool calls_;
};

}  // namespace

ActionPtr moveTo(Vec2 to, double seconds) { return std::make_unique<Move>(to, false, seconds); }
ActionPtr moveBy(Vec2 by, double seconds) { return std::make_unique<Move>(by, true, seconds); }
ActionPtr scaleTo(float to, double seconds) { return std::make_unique<Scale>(to, seconds); }
ActionPtr rotateBy(float degrees, double seconds) { return std::make_unique<Rotate>(degrees, seconds); }
ActionPtr tintTo(Color to, double seconds) { return std::make_unique<Tint>(to, seconds); }
ActionPtr delay(double seconds) { return std::make_unique<Wait>(seconds); }
ActionPtr call(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
ActionPtr sequence(std::vector<ActionPtr> steps) { return detail::sequenceOf(steps.data(), steps.size()); }
ActionPtr together(std::vector<ActionPtr> parts) { return detail::togetherOf(parts.data(), parts.size()); }
ActionPtr detail::sequenceOf(ActionPtr* items, std::size_t n) { return std::make_unique<Sequence>(items, n); }
ActionPtr detail::togetherOf(ActionPtr* items, std::size_t n) { return std::make_unique<Together>(items, n); }

lane::Kind lane::borrow(Action& action, State& out) {
    Action* step = action.runningStep();
    return step ? static_cast<Timed*>(step)->lend(out) : Kind::None;
}

void lane::giveBack(Action& action, Kind kind, const State& in) {
    if (kind != Kind::None) static_cast<Timed*>(action.runningStep())->takeBack(in);
}

bool Action::stepLent(Node& target, double& dt, lane::Kind& kind, lane::State& state) {
    lane::giveBack(*this, kind, state);
    const bool finished = step(target, dt);
    kind = finished ? lane::Kind::None : lane::borrow(*this, state);
    return finished;
}

void* Action::operator new(std::size_t size) { return pool().take(size); }
void Action::operator delete(void* p, std::size_t size) noexcept { pool().give(p, size); }
namespace {

// `rounds` of `body` (negative: forever). A loop of a plain sequence is that sequence with
// its round count set, sparing a wrapper in the commonest loop.
ActionPtr loop(int rounds, ActionPtr body) {
    if (auto* seq = dynamic_cast<Sequence*>(body.get()); seq && seq->takesRounds()) {
        seq->setRounds(rounds);
        return body;
    }
    return std::make_unique<Repeat>(rounds, std::move(body));
}

}  // namespace

ActionPtr repeat(int times, ActionPtr body) { return loop(std::max(0, times), std::move(body)); }
ActionPtr forever(ActionPtr body) { return loop(-1, std::move(body)); }

}  // namespace eng
