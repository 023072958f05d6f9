/*
 * Builds the main menu as one layer and routes its input. init() creates the dialog, music switch,
 * scenery and buttons first and starts the intro last, because the intro acts on the stored play
 * button, logo and animals. The handlers tell buttons apart by comparing the sender with those
 * stored pointers. buttonsBlocked_ is shared by two paths: the open exit dialog and a tap on play
 * both set it, and eventHandler then acts on none of its buttons. Leaving goes through the scene
 * flow, while links and placements go out as bridge commands.
 */
#include "home.h"

#include <cstdlib>
#include <string>

#include "app/music_state.h"
#include "app/positions.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/animations.h"
#include "effects/sound_fx.h"
#include "engine/engine.h"
#include "engine/sound.h"

namespace {

constexpr eng::Vec2 kLogoStart{563, 1120};
constexpr eng::Vec2 kLogoEnd{548, 320};
constexpr eng::Vec2 kPlayStart{548, -680};
constexpr eng::Vec2 kPlayEnd{498, 240};
constexpr eng::Vec2 kRatingPosition{928, 70};
constexpr eng::Vec2 kMoreGamesPosition{108, 85};
constexpr eng::Vec2 kMusicPosition{998, 540};
// Spaced 40 apart, with the third star on kRatingPosition, so the invisible rating button is
// centred on the strip.
constexpr eng::Vec2 kStarPositions[5] = {{848, 70}, {888, 70}, {928, 70}, {968, 70}, {1008, 70}};
constexpr const char* kStarLit = "h_rateus_2.png";
constexpr const char* kStarDim = "h_rateus_1.png";

// The three animals: animals 2 and 3 slide in from 600 right and 150 above their end.
struct HomeAnimal {
    const char* picture;
    eng::Vec2 end;
    bool slides;
};
// Added to the end position to get the start: animal 2 ends at (728, 250) and so starts at (1328,
// 400).
constexpr eng::Vec2 kSlideOffset{600, 150};
constexpr HomeAnimal kAnimals[3] = {
    {"h_animal_1.png", {248, 200}, false},
    {"h_animal_2.png", {728, 250}, true},
    {"h_animal_3.png", {948, 260}, true},
};

// The promotion icons of the exit dialog and the command each sends.
struct PromotionIcon {
    const char* picture;
    eng::Vec2 position;
    const char* command;
};
// Takes entries 2 to 5 of the position table; buildExitDialog uses 0 and 1 for yes and no, and 6
// for the panel. The row order matters, since iconButtons_ shares its index with this table and
// backMenuCallback looks up the command by it.
constexpr PromotionIcon kIcons[4] = {
    {"sh_moreGames1.png", positions::kTable[2], "icon1"},
    {"sh_moreGames2.png", positions::kTable[3], "icon2"},
    {"sh_moreGames3.png", positions::kTable[4], "icon3"},
    {"sh_moreGames4.png", positions::kTable[5], "icon4"},
};

constexpr const char* kTracks[2] = {"m_bg.mp3", "m_bg1.mp3"};

// A new background track: one draw of rand(), mod 2.
const char* chooseTrack() { return kTracks[std::rand() % 2]; }

}  // namespace


bool Home::init() {
    setKeyHandler([this](int key) { onBackKey(key); });
    buildExitDialog();
    buildMusicButtons();
    buildScenery();
    auto play = buildPlayButton();
    auto rating = buildRatingButton();
    buildStarStrip();
    auto moreGames = buildMoreGamesButton();
    auto menu = eng::ButtonMenu::make();
    // The menu takes over the button; the returned pointer is kept to recognise the sender and,
    // for play, to run actions on it.
    playButton_ = menu->addButton(std::move(play));
    ratingButton_ = menu->addButton(std::move(rating));
    moreGamesButton_ = menu->addButton(std::move(moreGames));
    add(std::move(menu), 70);
    startIntro();
    return true;
}

void Home::buildExitDialog() {
    auto menu = eng::ButtonMenu::make();
    auto handler = [this](eng::Button* b) { backMenuCallback(b); };
    yesButton_ = menu->addButton(eng::Button::make("e_btn_yes.png", "e_btn_yes_p.png", handler));
    yesButton_->setPosition(positions::kTable[0]);
    noButton_ = menu->addButton(eng::Button::make("e_btn_no.png", "e_btn_no_p.png", handler));
    noButton_->setPosition(positions::kTable[1]);
    for (int i = 0; i < 4; ++i) {
        iconButtons_[i] = menu->addButton(eng::Button::make(kIcons[i].picture, kIcons[i].picture, handler));
        iconButtons_[i]->setPosition(kIcons[i].position);
        Animations::scaleUpDown2(iconButtons_[i]);
    }
    menu->hide();
    // The dialog's layers are set by z: dimming 512, panel 513, buttons 515, all higher than the
    // play menu at 70.
    exitMenu_ = add(std::move(menu), 515);

    exitPanel_ = add(eng::Picture::make("e_overlay.png"), 513);
    exitPanel_->setPosition(positions::kTable[6]);
    exitPanel_->hide();

    dimming_ = add(eng::Picture::make("e_overlay_black.png"), 512);
    dimming_->setPosition(positions::kCentre);
    dimming_->setOpacity(200);
    dimming_->hide();
}

void Home::buildMusicButtons() {
    auto menu = eng::ButtonMenu::make();
    auto handler = [this](eng::Button* b) { menuSoundCallback(b); };
    musicOnButton_ = menu->addButton(eng::Button::make("h_btn_soundOn.png", "h_btn_soundOn_p.png", handler));
    musicOffButton_ = menu->addButton(eng::Button::make("h_btn_soundOff.png", "h_btn_soundOff_p.png", handler));
    // Both buttons share one spot, and showMusicOn keeps exactly one of them visible.
    musicOnButton_->setPosition(kMusicPosition);
    musicOffButton_->setPosition(kMusicPosition);
    add(std::move(menu), 1);

    // Any nonzero state counts as on.
    const bool musicOn = getMusicState() != 0;
    showMusicOn(musicOn);
    if (musicOn) engine().sound().playMusic(chooseTrack(), true);
}

void Home::buildScenery() {
    auto* background = add(eng::Picture::make("h_bg.jpg"), -1);
    background->setPosition(positions::kCentre);

    logo_ = add(eng::Picture::make("h_logo.png"), 0);
    logo_->setPosition(kLogoStart);
    // At scale 0 the logo cannot be seen until startIntro grows it.
    logo_->setScale(0);

    for (int i = 0; i < 3; ++i) {
        animals_[i] = add(eng::Picture::make(kAnimals[i].picture), 0);
        animals_[i]->setPosition(kAnimals[i].slides ? kAnimals[i].end + kSlideOffset : kAnimals[i].end);
    }
}

std::unique_ptr<eng::Button> Home::buildPlayButton() {
    auto play = eng::Button::make("h_btn_play.png", "h_btn_play_p.png", [this](eng::Button* b) { eventHandler(b); });
    play->setPosition(kPlayStart);
    // The pulse starts at once, while the button still waits at kPlayStart; it changes only the
    // scale, so it can go on during the intro's move and spin.
    play->run(eng::forever(eng::sequence(eng::scaleTo(1.0f, 0.5), eng::scaleTo(0.9f, 0.5))));
    return play;
}

// Invisible but touchable: the touch area of the star strip.
std::unique_ptr<eng::Button> Home::buildRatingButton() {
    auto rating = eng::Button::make("h_btn_parent.png", "h_btn_parent.png", [this](eng::Button* b) { eventHandler(b); });
    rating->setPosition(kRatingPosition);
    rating->setOpacity(0);
    return rating;
}

// Star 1 stays lit; stars 2–5 light one after another every 0.5 s, then all go dim.
void Home::buildStarStrip() {
    for (int i = 0; i < 5; ++i) {
        // The first two stars begin lit, so in the first pass the change of star 2 at 0.5 s shows
        // no difference.
        stars_[i] = add(eng::Picture::make(i < 2 ? kStarLit : kStarDim), 50);
        stars_[i]->setPosition(kStarPositions[i]);
    }
    auto light = [this](int i) { return eng::call([this, i] { Animations::changetexture(stars_[i], kStarLit); }); };
    auto dimAll = eng::call([this] {
        for (int i = 1; i < 5; ++i) Animations::changetexture(stars_[i], kStarDim);
    });
    // One sequence on the first star drives the whole strip. A pass lasts 2.5 s: stars 2 to 5
    // light at 0.5, 1.0, 1.5 and 2.0 s, and dimAll runs at 2.5 s, starting at index 1 to spare the
    // first star.
    stars_[0]->run(eng::forever(eng::sequence(eng::delay(0.5), light(1), eng::delay(0.5), light(2), eng::delay(0.5),
                                              light(3), eng::delay(0.5), light(4), eng::delay(0.5), std::move(dimAll))));
}

std::unique_ptr<eng::Button> Home::buildMoreGamesButton() {
    auto more = eng::Button::make("h_moreGames.png", "h_moreGames.png", [this](eng::Button* b) { eventHandler(b); });
    more->setPosition(kMoreGamesPosition);
    more->setScale(0.7f);
    return more;
}

// At 1.5 s the play button flies in spinning and the logo drops in and grows; from the
// start animals 2 and 3 slide to their places, bobbing.
void Home::startIntro() {
    // The wait runs on the layer itself, so neither the play button nor the logo has to carry it.
    run(eng::sequence(eng::delay(1.5), eng::call([this] {
        playButton_->run(eng::together(eng::moveTo(kPlayEnd, 1.0), eng::rotateBy(360, 1.0)));
        logo_->run(eng::together(eng::scaleTo(1.0f, 1.0), eng::moveTo(kLogoEnd, 0.9)));
    })));
    for (int i = 0; i < 3; ++i) {
        if (!kAnimals[i].slides) continue;
        // Five bobs of 0.4 s fill the 2.0 s of the slide exactly. Each goes up 7 and down 7, so
        // the bobbing adds no height in the end.
        auto bob = eng::repeat(5, eng::sequence(eng::moveBy({0, 7}, 0.2), eng::moveBy({0, -7}, 0.2)));
        animals_[i]->run(eng::together(eng::moveTo(kAnimals[i].end, 2.0), std::move(bob)));
    }
}

void Home::eventHandler(eng::Button* sender) {
    // Effects are cut before the block is tested, so a tap that is otherwise ignored still
    // silences them.
    stopAllEffects();
    if (buttonsBlocked_) return;
    if (sender == playButton_) return leaveForSelection();
    if (sender == ratingButton_) {
        playEffect("m_click.mp3");
        return privateMessage("rateUs");
    }
    if (sender == moreGamesButton_) {
        playEffect("m_click.mp3");
        privateMessage("moreGames");
    }
}

void Home::leaveForSelection() {
    stopAllEffects();
    playEffect("m_menuClick.mp3");
    buttonsBlocked_ = true;
    // The pictures are requested now so that the 0.1 + 0.1 + 1.0 = 1.2 s before the change can be
    // used to read them.
    flow::readAhead(*this, flow::Way::Play);
    // Ends the endless pulse, which would otherwise keep changing the scale against the tap
    // animation. A flight still under way stops too, leaving the button where it was tapped.
    playButton_->stopActions();
    playButton_->run(eng::sequence(eng::scaleTo(1.2f, 0.1), eng::scaleTo(1.0f, 0.1), eng::delay(1.0), eng::call([this] {
        flow::go(*this, flow::Way::Play);
    })));
}

void Home::menuSoundCallback(eng::Button*) {
    // The visible button is the switch's state. The return in this branch is essential:
    // showMusicOn(true) makes the other button visible, so falling through would turn the music
    // straight off again.
    if (musicOffButton_->visible()) {
        setMusicState(1);
        showMusicOn(true);
        engine().sound().playMusic(chooseTrack(), false);
        return;
    }
    if (musicOnButton_->visible()) {
        setMusicState(0);
        showMusicOn(false);
        engine().sound().stopMusic();
    }
}

void Home::showMusicOn(bool on) {
    musicOnButton_->setVisible(on);
    musicOffButton_->setVisible(!on);
}

void Home::onBackKey(int key) {
    // The key is compared first, so other keys never reach the latch.
    if (key != eng::kKeyBack || !backKeyLatch_.pass(*this)) return;
    playEffect("m_click.mp3");
    // The back key toggles the dialog, and only opening it sends the command.
    if (exitDialogOpen_) {
        showExitDialog(false);
    } else {
        showExitDialog(true);
        privateMessage("showSlot1");
    }
}

// Opening blocks the play, rating and more-games buttons; closing frees them.
void Home::showExitDialog(bool shown) {
    // Visibility and both flags change together here, so exitDialogOpen_ keeps matching what is on
    // screen. The dialog's nodes are built hidden, in line with the flags' initial false.
    exitMenu_->setVisible(shown);
    exitPanel_->setVisible(shown);
    dimming_->setVisible(shown);
    exitDialogOpen_ = shown;
    buttonsBlocked_ = shown;
}

void Home::backMenuCallback(eng::Button* sender) {
    playEffect("click.mp3");
    if (sender == yesButton_) return engine().end(0);
    if (sender == noButton_) return showExitDialog(false);
    for (int i = 0; i < 4; ++i) {
        if (sender != iconButtons_[i]) continue;
        // The dialog closes before the command goes out, so the menu is already free again when
        // the bridge acts.
        showExitDialog(false);
        return privateMessage(kIcons[i].command);
    }
}
