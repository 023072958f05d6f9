// The main menu: logo, animals, play button, music switch, star strip for rating, more-games
// link, and the exit dialog on the back key with its four promotion icons.
#pragma once

#include <memory>

#include "app/key_latch.h"
#include "engine/button_menu.h"
#include "engine/node.h"
#include "engine/picture.h"

class Home : public eng::Layer {
public:
    bool init();

    // Play, rating and more-games buttons.
    void eventHandler(eng::Button* sender);
    // Either music button: toggles the run's music.
    void menuSoundCallback(eng::Button* sender);
    // The six buttons of the exit dialog.
    void backMenuCallback(eng::Button* sender);

    bool buttonsBlocked() const { return buttonsBlocked_; }
    bool exitDialogOpen() const { return exitDialogOpen_; }

private:
    void buildExitDialog();
    void buildMusicButtons();
    void buildScenery();
    std::unique_ptr<eng::Button> buildPlayButton();
    std::unique_ptr<eng::Button> buildRatingButton();
    void buildStarStrip();
    std::unique_ptr<eng::Button> buildMoreGamesButton();
    void startIntro();

    void onBackKey(int key);
    void showExitDialog(bool shown);
    void showMusicOn(bool on);
    void leaveForSelection();

    eng::ButtonMenu* exitMenu_ = nullptr;
    eng::Button* yesButton_ = nullptr;
    eng::Button* noButton_ = nullptr;
    eng::Button* iconButtons_[4] = {};
    eng::Picture* exitPanel_ = nullptr;
    eng::Picture* dimming_ = nullptr;
    eng::Button* musicOnButton_ = nullptr;
    eng::Button* musicOffButton_ = nullptr;
    eng::Picture* logo_ = nullptr;
    eng::Picture* animals_[3] = {};
    eng::Button* playButton_ = nullptr;
    eng::Button* ratingButton_ = nullptr;
    eng::Picture* stars_[5] = {};
    eng::Button* moreGamesButton_ = nullptr;

    bool buttonsBlocked_ = false;
    bool exitDialogOpen_ = false;
    KeyLatch backKeyLatch_;
};
