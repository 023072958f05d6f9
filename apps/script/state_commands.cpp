/*
 * Carries out the script commands that bypass touches and the clock: one hands fields to a video
 * scene, one dumps the scene tree, the rest read or write the settings store. isStateCommand names
 * the ops that applyStateCommand handles, and an op absent from that switch does nothing and still
 * counts as success, so the two lists must agree.
 */
#include "state_commands.h"

#include "bridge/reward_video.h"

namespace sim {

bool isStateCommand(Command::Op op) {
    using Op = Command::Op;
    return op == Op::Video || op == Op::Dump || op == Op::GetInt || op == Op::GetBool || op == Op::SetInt ||
           op == Op::SetBool;
}

app::Expected<void> applyStateCommand(const Command& c, eng::Engine& engine, eng::SettingsStore& store,
                                      eng::headless::EventLog& log) {
    using Op = Command::Op;
    switch (c.op) {
    case Op::Video: {
        eng::Scene* scene = engine.runningScene();
        Reward_Video* video = nullptr;
        // Only the scene's front child is tried, so a Reward_Video anywhere else in the tree ends
        // in the error.
        if (scene && !scene->children().empty()) video = dynamic_cast<Reward_Video*>(scene->children().front().get());
        if (!video)
            return app::Error{"script line " + std::to_string(c.line) + ": video needs a running Reward_Video scene"};
        video->gameTestMethod(nullptr, &c.fields);
        return {};
    }
    case Op::Dump:
        if (eng::Scene* s = engine.runningScene()) eng::headless::dumpTree(log, *s);
        return {};
    case Op::GetInt:
    case Op::GetBool: {
        auto j = log.begin("value").key("key").str(c.name).key("value");
        if (c.op == Op::GetInt) j.integer(store.getInt(c.name, 0));
        else j.boolean(store.getBool(c.name, false));
        log.emit();
        return {};
    }
    case Op::SetInt:
    case Op::SetBool: {
        // As a second program would: not one of the game's writes.
        auto written = std::move(store.onWrite);
        auto held = std::move(store.onHeld);
        // A moved-from std::function holds an unspecified value, so both are emptied outright.
        store.onWrite = nullptr;
        store.onHeld = nullptr;
        if (c.op == Op::SetInt) store.setInt(c.name, static_cast<int>(c.value));
        else store.setBool(c.name, c.value != 0);
        // Without this the game's later writes would go unlogged.
        store.onWrite = std::move(written);
        store.onHeld = std::move(held);
        return {};
    }
    default:
        return {};
    }
}

}  // namespace sim
