// Every scene of the game in one table: its name (the scene's own, as `--start` takes it and
// the tree dumps show it), how it is made, and for a stage what playing it is: how a child
// plays it, its tools in the order they are used, what shows it finished, and whether it ends
// with a photo. The scene flow, `--start`, the helping hand's planner, the autoplay bot and
// the photo all read it. A stage's own tables stay in its folder; its row points at them.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace catalogue {

// The game's scenes, as the flow goes between them.
enum class SceneId { Splash, Home, Selection, Loading, Salon, Bath, DressUp, RewardVideo };

// How a child plays a stage: each tool picked up and rubbed over the animal in turn, or
// categories and items tapped.
enum class Play { Grooming, DressUp };

struct Stage {
    std::string_view word;                 // as a person reads it: "salon", "bath", "dress-up"
    Play play;
    std::span<const char* const> tools;    // grooming: each tool's picture, in the order of use
    std::string_view finish;               // the picture that shows the stage finished (its next button)
    std::string_view photoAt;              // the picture whose arrival is the moment of the photo; empty: none
};

struct Entry {
    SceneId id;
    const char* name;
    std::unique_ptr<eng::Scene> (*make)(const char* name);
    const Stage* stage = nullptr;  // null: not a stage
    // Pictures the scene reads when it is built, where the scene tells them (read ahead on the
    // way to it, so that its first frame does not decode them).
    std::span<const char* const> pictures = {};
};

// Every row; the stages in the order they are played.
std::span<const Entry> entries();
const Entry& entryOf(SceneId id);
// Null for a name that is no scene's.
const Entry* entryNamed(std::string_view name);
// Null for a scene that is not a stage (or no scene).
const Stage* stageNamed(std::string_view name);
const char* nameOf(SceneId id);
// The stage a game begins with, and the one after the stage named (home after the last).
SceneId firstStage();
SceneId stageAfter(std::string_view name);

// A new scene of the row; built while its engine is bound.
std::unique_ptr<eng::Scene> make(SceneId id);
// Null for a name that is no scene's.
std::unique_ptr<eng::Scene> makeNamed(const std::string& name);
// The scenes' names, in alphabetical order (as a list of them is shown).
const std::vector<std::string>& names();

}  // namespace catalogue
