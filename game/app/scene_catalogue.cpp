/*
 * Answers lookups about scenes by searching one constant table, kEntries, from the top. Its row
 * order is also the playing order of the stages, which firstStage and stageAfter rely on. A search
 * by name gives null when nothing matches, while the stage order runs out at Home. The make
 * functions pass the row's own name to its maker.
 */
#include "scene_catalogue.h"

#include <algorithm>

#include "app/scene_helpers.h"
#include "app/splash_scene.h"
#include "bridge/reward_video.h"
#include "menus/home.h"
#include "menus/progress_class_scene.h"
#include "menus/selection1.h"
#include "stages/bath/bath_tool.h"
#include "stages/bath/play2.h"
#include "stages/common/stage_finish.h"
#include "stages/dressup/dressup_tables.h"
#include "stages/dressup/play3.h"
#include "stages/salon/play1.h"
#include "stages/salon/salon_tables.h"

namespace catalogue {

namespace {

constexpr Stage kSalon{"salon", Play::Grooming, salon::kToolsInOrder, kit::kNextButton, {}};
constexpr Stage kBath{"bath", Play::Grooming, bath::kToolsInOrder, kit::kNextButton, {}};
constexpr Stage kDressUp{"dress-up", Play::DressUp, {}, kit::kNextButton, dressup::kCompleteOverlay};

constexpr Entry kEntries[] = {
    {SceneId::Splash, "SplashScene", makeSceneWith<SplashScene>},
    {SceneId::Home, "Home", makeSceneWith<Home>},
    {SceneId::Selection, "Selection1", makeSceneWith<Selection1>, nullptr, Selection1::kPictures},
    {SceneId::Loading, "ProgressClassScene", makeSceneWith<ProgressClassScene>},
    {SceneId::Salon, "Play1", makeSceneWith<Play1>, &kSalon},
    {SceneId::Bath, "Play2", makeSceneWith<Play2>, &kBath},
    {SceneId::DressUp, "Play3", makeSceneWith<Play3>, &kDressUp},
    {SceneId::RewardVideo, "Reward_Video", makeSceneWith<Reward_Video>},
};

// Run by the static_assert below, so a missing or doubled row stops the build. The loop ends at
// RewardVideo, which must therefore stay the last SceneId for every id to be covered.
constexpr bool everySceneHasOneRow() {
    for (int id = 0; id <= static_cast<int>(SceneId::RewardVideo); ++id) {
        int rows = 0;
        for (const Entry& e : kEntries) rows += static_cast<int>(e.id) == id ? 1 : 0;
        if (rows != 1) return false;
    }
    return true;
}
static_assert(everySceneHasOneRow());

}  // namespace

std::span<const Entry> entries() { return kEntries; }

const Entry& entryOf(SceneId id) {
    for (const Entry& e : kEntries)
        if (e.id == id) return e;
    // Reached only by a value that is no named SceneId, since each of those has its row; it gives
    // the splash row.
    return kEntries[0];
}

const Entry* entryNamed(std::string_view name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

const Stage* stageNamed(std::string_view name) {
    const Entry* e = entryNamed(name);
    return e ? e->stage : nullptr;
}

const char* nameOf(SceneId id) { return entryOf(id).name; }

SceneId firstStage() {
    for (const Entry& e : kEntries)
        if (e.stage) return e.id;
    return SceneId::Home;
}

SceneId stageAfter(std::string_view name) {
    bool passed = false;
    for (const Entry& e : kEntries) {
        if (passed && e.stage) return e.id;
        // Set after the test above, so a stage never follows itself: for "Play1" the Salon row
        // sets it and the Bath row is returned. After "Play3" no row with a stage is left, so the
        // answer is Home, as it is for an unknown name.
        passed = passed || (e.stage && name == e.name);
    }
    return SceneId::Home;
}

std::unique_ptr<eng::Scene> make(SceneId id) {
    const Entry& e = entryOf(id);
    return e.make(e.name);
}

std::unique_ptr<eng::Scene> makeNamed(const std::string& name) {
    const Entry* e = entryNamed(name);
    return e ? e->make(e->name) : nullptr;
}

const std::vector<std::string>& names() {
    // Sorted once, on the first call, in a copy, because kEntries has to keep its playing order.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const Entry& e : kEntries) v.emplace_back(e.name);
        std::sort(v.begin(), v.end());
        return v;
    }();
    return all;
}

}  // namespace catalogue
