/*
 * Joins the page and the game in both directions: C++ calls small JavaScript functions to ask or
 * change the page, and the page's events come back through the two exported C functions at the
 * end. Those find the game's handlers in one file-wide PageEvents, which listenToPage fills before
 * the browser's listeners are added. A link goes through webAddressFor first, and only an address
 * it returns reaches window.open.
 */
#include "engine/backends/web/browser_page.h"

#include <emscripten.h>

#include "engine/warnings.h"
#include "engine/backends/web/web_address.h"

namespace eng::web {

namespace {

PageEvents events;

// The back gesture pops a history entry of ours, which is put back at once: the page stays,
// and the game hears a back key.
EM_JS(void, engine_web_listen_to_page, (), {
    document.addEventListener("visibilitychange", function() {
        _engine_web_page_visibility(document.hidden ? 0 : 1);
    });
    if (window.history && history.pushState) {
        // This extra entry is what the first back gesture pops, in place of the page itself; the
        // popstate handler pushes another, so the next gesture finds one too.
        history.pushState({engineBack: true}, "");
        window.addEventListener("popstate", function() {
            history.pushState({engineBack: true}, "");
            _engine_web_page_back();
        });
    }
});

EM_JS(int, engine_web_page_shown, (), { return document.hidden ? 0 : 1; });

// A page without the flag loads all its files before the game starts.
EM_JS(int, engine_web_all_data_in, (), { return Module.furbishAllDataIn === false ? 0 : 1; });

// With "noopener" the new tab gets no window.opener handle on the game's page.
EM_JS(void, engine_web_open_in_new_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, engine_web_show_note, (int shown, const char* text), {
    const note = document.getElementById("grown-up-note");
    if (!note) return;
    note.textContent = UTF8ToString(text);
    note.hidden = !shown;
});

}  // namespace

void listenToPage(PageEvents e) {
    events = std::move(e);
    engine_web_listen_to_page();
}

bool pageShown() { return engine_web_page_shown() != 0; }

void showGrownUpNote(bool shown, const std::string& text) { engine_web_show_note(shown ? 1 : 0, text.c_str()); }

double pageNowMs() { return emscripten_get_now(); }

void BrowserPlatform::openUrl(const std::string& url) {
    const auto address = webAddressFor(url);
    if (!address) {
        warnOnce("web-link:" + url, "a link the browser cannot open safely was not opened: " + url);
        return;
    }
    engine_web_open_in_new_tab(address->c_str());
}

bool BrowserPlatform::allDataIn() const { return engine_web_all_data_in() != 0; }

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_page_visibility(int shown) {
    // A handler left unset is an empty std::function, and calling one throws, hence the test.
    if (eng::web::events.visibility) eng::web::events.visibility(shown != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_web_page_back() {
    if (eng::web::events.back) eng::web::events.back();
}

}
