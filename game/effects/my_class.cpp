/*
 * Puts timed action sequences on the nodes it is given and returns before they finish. The
 * closures keep raw pointers, so a node must outlive every sequence that names it. Where a node
 * moves and scales at once, two separate run() calls set the two actions going together. A null
 * argument cancels the whole operation, except in miniGameBtn, which treats its two panels
 * independently.
 */
#include "my_class.h"

#include "app/positions.h"
#include "bridge/private_message.h"
#include "effects/animations.h"
#include "effects/sound_fx.h"
#include "stages/common/coin_counter.h"

using namespace eng;

void MyClass::ScaleTo(Node* element) {
    if (!element) return;
    element->run(forever(sequence(scaleTo(1.0f, 0.3), scaleTo(0.9f, 0.3))));
}

void MyClass::TintTo(Node* element) {
    if (element) element->run(tintTo({128, 128, 128}, 0.2));
}

void MyClass::TintOut(Node* element) {
    if (element) element->run(tintTo(kWhite, 0.2));
}

void MyClass::eyeOpenClose(Picture* eyes, std::string openFile, std::string closedFile) {
    if (!eyes) return;
    // The file name is captured by value because the endless action outlives the parameters of
    // this call.
    auto show = [eyes](const std::string& file) { return call([eyes, file] { Animations::changetexture(eyes, file); }); };
    eyes->run(forever(sequence(show(openFile), delay(0.2), show(closedFile), delay(0.2), show(openFile), delay(1.0),
                               show(closedFile), delay(0.2))));
}

void MyClass::Sparking(Emitter* emitter) {
    if (!emitter) return;
    emitter->run(sequence(call([emitter] {
                              emitter->restart();
                              playEffect("m_sparking.mp3");
                          }),
                          delay(1.0), call([emitter] { emitter->stop(); })));
}

void MyClass::coins(Node* coin, TextLabel* label, Emitter* emitter, int total) {
    if (!coin || !label || !emitter) return;
    coin->show();
    coin->setScale(2.0f);
    // The label's position is used unconverted for the coin and the emitter, so all three must
    // share one coordinate space.
    const Vec2 target = label->position();
    emitter->setPosition(target);
    playEffect("m_coin.mp3");
    coin->run(sequence(moveTo(target, 0.5), call([coin, label, emitter, total] {
                           emitter->run(sequence(call([emitter] { emitter->restart(); }), delay(1.0),
                                                 call([emitter] { emitter->stop(); })));
                           // Runs when the 0.5 s flight ends, so the old total stays on show until
                           // the coin lands.
                           label->setText(coinText(total));
                           coin->hide();
                       })));
    coin->run(scaleTo(0.0f, 0.5));
}

void MyClass::levelComplete(Node* overlay, Emitter* emitter) {
    if (!overlay || !emitter) return;
    emitter->run(sequence(call([emitter] {
                              emitter->restart();
                              privateMessage("showSlot3");
                          }),
                          delay(3.0), call([overlay, emitter] {
                              emitter->stop();
                              overlay->setScale(0.0f);
                              overlay->show();
                              // The overlay starts from wherever the caller left it. The moves
                              // take 0.8 + 0.2 + 0.3 = 1.3 s, so it comes to rest 4.3 s after the
                              // call, while its growth is over at 3.8 s.
                              overlay->run(sequence(moveTo(positions::kCentre, 0.8), moveTo({548, 335}, 0.2),
                                                    moveTo(positions::kCentre, 0.3)));
                              overlay->run(scaleTo(1.0f, 0.8));
                          })));
}

void MyClass::buyCoins(Node* popup) {
    if (!popup) return;
    // Position and scale are reset on each call, so a popup shown before rises from the same start
    // again.
    popup->setPosition({548, -680});
    popup->setScale(0.0f);
    popup->show();
    playEffect("m_coin.mp3");
    popup->run(sequence(moveTo(positions::kCentre, 0.6), moveTo({548, 330}, 0.2), moveTo(positions::kCentre, 0.2)));
    popup->run(scaleTo(1.0f, 0.6));
}

void MyClass::miniGameBtn(Node* incoming, Node* outgoing) {
    if (incoming) {
        incoming->setPosition({548, 1320});
        incoming->setScale(0.0f);
        incoming->show();
        incoming->run(sequence(moveTo(positions::kCentre, 0.6), moveTo({548, 335}, 0.2), moveTo(positions::kCentre, 0.2)));
        incoming->run(scaleTo(1.0f, 0.6));
    }
    if (outgoing) {
        // The panel ends hidden, 1000 lower and at scale 0. Passing it later as `incoming`
        // restores all three.
        outgoing->run(sequence(moveBy({0, -1000}, 0.6), call([outgoing] { outgoing->hide(); })));
        outgoing->run(scaleTo(0.0f, 0.6));
    }
}
