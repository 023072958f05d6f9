// The coin counter every stage builds: a plate, a flying coin, a label and a sparkle emitter.
#pragma once

#include <string>

#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/text_label.h"

struct CoinCounter {
    eng::Picture* coinSprite = nullptr;
    eng::Picture* coinMenu = nullptr;
    eng::Emitter* coinParticle = nullptr;
    eng::TextLabel* coinLabel = nullptr;
};

// Adds, in this order: the hidden coin "c_coin.png" at the centre (z 50), the plate
// "c_coin_menu.png" at `plate` (z 50), the stopped emitter "p_coin.plist" at the centre (z 50)
// and the label with `coins` in `font` at size 32, black, at `plate` + (25, -2) (z 55). While
// the saved game cannot be read yet, the label shows coinText and turns to the saved balance
// as soon as it can be read.
CoinCounter buildCoinCounter(eng::Node& layer, eng::Vec2 plate, int coins, const std::string& font);

// The counter's text for a balance: the number, or, while the saved game cannot be read yet,
// "+" and the coins earned since the start, which does not pretend the child has no others.
std::string coinText(int coins);

// a + b, held within the int range.
int addCoins(int a, int b);

// The saved balance ("coin", 0 when never written). The game never saves a negative balance;
// one found in a damaged store is read as 0.
int savedBalance();
