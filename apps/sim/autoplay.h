// A bot that plays whole games as a child would: through touches and keys only, finding the
// buttons, tools and animals in the scene tree by their pictures. Its moves in the stages are
// the helping hand's (next_move.h); buying an item on the way is its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/scene_catalogue.h"

#include "expected.h"
#include "next_move.h"
#include "runner.h"

namespace sim {

// The coins earned in one grooming stage, named by its word ("salon").
struct StageCoins {
    std::string stage;
    int coins = 0;
};

struct GameSummary {
    std::string animal;
    std::vector<StageCoins> earned;  // each grooming stage, in the order played
    int spent = 0;    // coins spent in the dress-up stage
    int balance = 0;  // the saved balance at the end
    double seconds = 0;
    // The coins earned in the stage of that word (0 for none).
    int earnedIn(std::string_view stage) const;
    int earnedInAll() const;
};

class Autoplay {
public:
    explicit Autoplay(Runner& runner) : r_(runner) {}
    // Plays one game from the home menu (or from launch) back to the home menu with the
    // animal of that index (1–6). The error says where the game got stuck.
    app::Expected<GameSummary> playGame(int animalIndex);

private:
    // Tries per tool, and moves in the dress-up stage, before the bot calls itself stuck.
    static constexpr int kMostAttempts = 40;

    bool waitForScene(const std::string& name, double maxSeconds);
    app::Expected<void> playStage(const catalogue::Entry& entry, GameSummary& out);
    app::Expected<void> groom(const catalogue::Stage& stage);
    void stroke(const assist::Move& move);
    app::Expected<void> dressUp(const catalogue::Stage& stage, GameSummary& out);
    bool buyCheapest(const std::string& item, GameSummary& out);
    bool tapPicture(const std::string& file);
    void tapAt(eng::Vec2 p);
    int balance();

    Runner& r_;
};

// The animal index for "camel" … "sheep", or 0.
int animalIndexNamed(const std::string& name);

}  // namespace sim
