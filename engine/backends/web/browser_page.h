// What the game asks of the page around it: its visibility (a hidden tab is the background),
// the browser's back gesture, links in a new tab, a note for a grown-up, and the clock.
#pragma once

#include <functional>
#include <string>

#include "engine/platform.h"

namespace eng::web {

struct PageEvents {
    std::function<void(bool shown)> visibility;
    // The browser's back button or gesture, caught where the page may catch it.
    std::function<void()> back;
};

// Starts listening; one listener set per page.
void listenToPage(PageEvents events);
bool pageShown();
// Shows or hides the page's note for a grown-up, with `text`.
void showGrownUpNote(bool shown, const std::string& text);
// Milliseconds on the page's monotonic clock.
double pageNowMs();

// Links open in a new tab, never in place of the game.
class BrowserPlatform : public Platform {
public:
    void openUrl(const std::string& url) override;
    // The page sets Module.furbishAllDataIn once the stages' files are in its file system.
    bool allDataIn() const override;
};

}  // namespace eng::web
