// Timed celebration effects shared by the three grooming stages. Each operation starts its
// actions on elements the caller has already placed, and returns at once.
#pragma once

#include <string>

#include "engine/emitter.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/text_label.h"

struct MyClass {
    // Endless highlight of the next tool: scale to 1.0 in 0.3 s, then to 0.9 in 0.3 s.
    static void ScaleTo(eng::Node* element);
    // Grey (128, 128, 128) in 0.2 s: a tool not yet available.
    static void TintTo(eng::Node* element);
    // Back to white in 0.2 s: the tool becomes available.
    static void TintOut(eng::Node* element);
    // Endless blink: A 0.2 s, B 0.2 s, A 1.0 s, B 0.2 s (A = open eyes, B = closed).
    static void eyeOpenClose(eng::Picture* eyes, std::string openFile, std::string closedFile);
    // Restarts the emitter with "m_sparking.mp3"; stops it 1.0 s later.
    static void Sparking(eng::Emitter* emitter);
    // The coin flies from where it stands into the counter, which then shows `total`.
    static void coins(eng::Node* coin, eng::TextLabel* label, eng::Emitter* emitter, int total);
    // Burst and "showSlot3" now; the hidden overlay grows into the centre after 3.0 s.
    static void levelComplete(eng::Node* overlay, eng::Emitter* emitter);
    // The popup rises from below the screen to the centre and grows to full size.
    static void buyCoins(eng::Node* popup);
    // The incoming panel drops in from above; the outgoing one sinks, shrinks and hides.
    static void miniGameBtn(eng::Node* incoming, eng::Node* outgoing);
};
