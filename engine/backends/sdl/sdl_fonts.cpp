/*
 * Turns a font name and size into an open SDL_ttf font and measures text with it. A name is first
 * resolved to a path, and the path with a whole point size then picks the handle, opened on first
 * use. Both results are kept for the life of the book, which owns the handles: callers only borrow
 * them and must not use them after it is gone.
 */
#include "engine/backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/warnings.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

FontBook::FontBook(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (TTF_Init() != 0) warn(std::string("text cannot be drawn: ") + TTF_GetError());
    readSystemFontMap();
}

FontBook::~FontBook() {
    // Fonts are closed before the library shuts down. Sizes that failed to open are stored as null
    // and skipped.
    for (auto& [key, f] : open_)
        if (f) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

void FontBook::readSystemFontMap() {
    if (dataDir_.empty()) return;
    std::ifstream in(fs::path(dataDir_) / kSystemFontMap);
    std::string line;
    while (std::getline(in, line)) {
        // A line like "ui = a.ttf # note" maps ui to a.ttf, so neither side can contain '#'. A
        // repeated name keeps its last file.
        line = trim(line.substr(0, line.find('#')));
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = trim(line.substr(0, eq)), file = trim(line.substr(eq + 1));
        if (!name.empty() && !file.empty()) systemFonts_[name] = file;
    }
}

void FontBook::warnOnce(const std::string& name, const std::string& what) {
    eng::warnOnce("font " + name, "font \"" + name + "\" " + what);
}

// A file in the data directory wins over the map, and the map over the fallback. A name with no
// extension and no mapping falls back without a warning.
std::string FontBook::resolve(const std::string& name) {
    if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    const fs::path data = dataDir_.empty() ? fs::path(".") : fs::path(dataDir_);
    std::string path = kFallbackFont;
    if (!dataDir_.empty() && !name.empty() && isFile(data / name)) {
        path = (data / name).string();
    } else if (auto m = systemFonts_.find(name); m != systemFonts_.end()) {
        const fs::path mapped = fs::path(m->second).is_absolute() ? fs::path(m->second) : data / m->second;
        if (isFile(mapped)) path = mapped.string();
        else warnOnce(name, "is mapped to a missing file; using the fallback font");
    } else if (fs::path(name).has_extension()) {
        warnOnce(name, "is missing; using the fallback font");
    }
    resolved_[name] = path;
    return path;
}

TTF_Font* FontBook::font(const std::string& name, float size) {
    if (!TTF_WasInit()) return nullptr;
    // 17.6 opens at 18 points and 0.2 at 1, while NaN or infinity gives 24.
    const int points = std::isfinite(size) ? std::clamp(static_cast<int>(std::lround(size)), 1, 512) : 24;
    const std::string path = resolve(name);
    // Keyed by path, so names that resolve to one file share a handle.
    const auto key = std::make_pair(path, points);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), points);
    if (!f && path != kFallbackFont) {
        warnOnce(name, std::string("cannot be read (") + TTF_GetError() + "); using the fallback font");
        f = TTF_OpenFont(kFallbackFont, points);
    }
    if (!f) warnOnce(name, std::string("and the fallback font cannot be read: ") + TTF_GetError());
    // A null is stored too, so a failed open is not tried again on later calls.
    open_[key] = f;
    return f;
}

Size SdlTextMeasurer::measure(const TextStyle& style, const std::string& text) {
    TTF_Font* f = fonts_.font(style.font, style.size);
    if (!f) return estimateTextSize(style, text);
    int w = 0, h = 0;
    if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return estimateTextSize(style, text);
    // Empty text has no width but keeps the height of a line.
    if (text.empty()) h = TTF_FontHeight(f);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace eng::sdl
