/*
 * Builds the coin display and holds the rules for reading, adding and writing out balances. The
 * label's text depends on whether the settings can be read yet, and a label built too early
 * corrects itself later.
 */
#include "coin_counter.h"

#include <climits>

#include "app/animals.h"
#include "app/positions.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace {

// How often a counter shown before the saved game could be read looks whether it can be now.
constexpr double kReadCheckSeconds = 0.2;

}  // namespace

CoinCounter buildCoinCounter(eng::Node& layer, eng::Vec2 plate, int coins, const std::string& font) {
    CoinCounter c;
    c.coinSprite = layer.add(eng::Picture::make("c_coin.png"), 50);
    c.coinSprite->setPosition(positions::kCentre);
    c.coinSprite->hide();
    c.coinMenu = layer.add(eng::Picture::make("c_coin_menu.png"), 50);
    c.coinMenu->setPosition(plate);
    c.coinParticle = layer.add(eng::Emitter::make("p_coin.plist"), 50);
    c.coinParticle->setPosition(positions::kCentre);
    c.coinParticle->stop();
    c.coinLabel = layer.add(eng::TextLabel::make(coinText(coins), {.font = font, .size = 32, .color = eng::kBlack,
                                                                          .align = eng::TextAlign::Left}),
                            55);
    c.coinLabel->setPosition(plate + eng::Vec2{25, -2});
    if (!eng::boundEngine().settings().readYet()) {
        // The timer captures the label itself, because c is a local that is returned by value.
        eng::TextLabel* label = c.coinLabel;
        label->every(kReadCheckSeconds, [label, shown = false]() mutable {
            // The timer keeps ticking after the update; shown makes the later ticks do nothing, so
            // they cannot overwrite newer text.
            if (shown || !eng::boundEngine().settings().readYet()) return;
            shown = true;
            label->setText(coinText(savedBalance()));
        });
    }
    return c;
}

std::string coinText(int coins) {
    if (eng::boundEngine().settings().readYet()) return std::to_string(coins);
    return "+" + std::to_string(coins);
}

int addCoins(int a, int b) {
    // Summed in a wider type because int overflow is undefined: 2147483640 + 10 gives 2147483650,
    // which is held at 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

int savedBalance() {
    const int coins = eng::boundEngine().settings().getInt(keys::kCoin, 0);
    return coins < 0 ? 0 : coins;
}
