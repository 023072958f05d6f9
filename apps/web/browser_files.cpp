#include "browser_files.h"

#include <emscripten.h>

#include "engine/backends/web/browser_photos.h"
#include "engine/progress_file.h"

namespace web {

namespace {

constexpr const char* kProgressFile = "furbish-progress.furbish";
constexpr const char* kDamagedFile = "furbish-damaged-store.db";

EM_JS(int, furbish_persist_refused, (), {
    return Module.furbishStorage && Module.furbishStorage.persistRefused ? 1 : 0;
});

EM_JS(int, furbish_has_damaged_copy, (), {
    const copy = Module.furbishStorage && Module.furbishStorage.damagedCopy;
    return copy && copy.length > 0 ? 1 : 0;
});

EM_JS(void, furbish_offer_damaged_copy, (const char* cname), {
    const copy = Module.furbishStorage && Module.furbishStorage.damagedCopy;
    if (!copy) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([copy], {type: "application/octet-stream"}));
    link.download = UTF8ToString(cname);
    document.body.appendChild(link);
    link.click();
    link.remove();
});

}  // namespace

std::string BrowserFiles::saveProgress(const std::string& bytes) {
    eng::web::offerDownload(kProgressFile, "application/octet-stream", bytes);
    return std::string("Saved to your downloads as ") + kProgressFile;
}

void BrowserFiles::pickProgress(Picked picked) {
    eng::web::pickFile(eng::progress_file::kMaxBytes, [picked = std::move(picked)](const std::string& bytes) { picked(bytes, ""); });
}

std::string BrowserFiles::storageNote() const {
    return furbish_persist_refused() ? "This browser may clear the game's progress: save it to a file now and then" : "";
}

bool BrowserFiles::hasDamagedCopy() const { return furbish_has_damaged_copy() != 0; }

std::string BrowserFiles::offerDamagedCopy() {
    furbish_offer_damaged_copy(kDamagedFile);
    return std::string("The damaged copy is in your downloads as ") + kDamagedFile;
}

}  // namespace web
