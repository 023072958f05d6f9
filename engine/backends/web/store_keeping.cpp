/*
 * Asks the browser for persistent storage and reports the answer as an enum. The script stores a
 * word on Module when the browser answers, and keeping() reads that word anew at each call, so
 * callers poll it.
 */
#include "engine/backends/web/store_keeping.h"

#include <emscripten.h>

namespace eng::web {

namespace {

// The answer is kept in Module.engineWebKeeping (and in the page's state as `keeping`).
EM_JS(void, engine_web_ask_to_keep, (), {
    if (Module.engineWebKeeping) return;
    function answer(word) {
        // Storing "asking" before the promise settles also makes the check at the top turn away a
        // second request meanwhile.
        Module.engineWebKeeping = word;
        if (Module.furbishState) Module.furbishState.keeping = word;
    }
    const storage = navigator.storage;
    if (!storage || !storage.persist) return answer("missing");
    answer("asking");
    Promise.resolve(storage.persisted ? storage.persisted() : false)
        .then(function(kept) { return kept || storage.persist(); })
        .then(function(kept) { answer(kept ? "kept" : "refused"); }, function() { answer("refused"); });
});

// The position in `words` is the number keeping() switches on, so both must change together. An
// unset or unknown word gives 0, NotAsked.
EM_JS(int, engine_web_keeping, (), {
    const words = ["", "asking", "kept", "refused", "missing"];
    const at = words.indexOf(Module.engineWebKeeping || "");
    return at < 0 ? 0 : at;
});

}  // namespace

void askToKeepStore() { engine_web_ask_to_keep(); }

Keeping keeping() {
    switch (engine_web_keeping()) {
    case 1: return Keeping::Asking;
    case 2: return Keeping::Kept;
    case 3: return Keeping::Refused;
    case 4: return Keeping::Missing;
    default: return Keeping::NotAsked;
    }
}

}  // namespace eng::web
