// Writes the whole asset pack: furbish-assets OUTPUT_DIR FONT_DIR
// or a contact sheet (by default camel, cat, lion in the three stages): furbish-assets --sheet DATA_DIR OUT.png [ANIMALS]
// or the six groomed animals as silhouettes: furbish-assets --silhouettes DATA_DIR OUT.png
// or the home-screen icons of the browser build: furbish-assets --icons OUT_DIR
// OUTPUT_DIR is emptied first, so the pack holds exactly what this program writes.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "animals.h"
#include "app/animals.h"
#include "contact_sheet.h"
#include "cutout_sizes.h"
#include "icons.h"
#include "items.h"
#include "paint.h"
#include "particles.h"
#include "sounds.h"
#include "text_faces.h"
#include "ui.h"

namespace fs = std::filesystem;

namespace {

// The free fonts that stand in under the game's font file names, and the system font map.
struct FontCopy {
    const char* source;  // below the system font folder
    const char* target;
};
constexpr FontCopy kFonts[] = {
    {"opentype/freefont/FreeSerifBold.otf", "f_CooperBlackStd.otf"},
    {"truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "f_DalelandsUncialCondensed.otf"},
    {"opentype/freefont/FreeSans.otf", "f_FreeSans.otf"},
};

void writeFonts(const fs::path& out, const fs::path& fontDir) {
    for (const FontCopy& f : kFonts) fs::copy_file(fontDir / f.source, out / f.target, fs::copy_options::overwrite_existing);
    std::ofstream map(out / "fonts.map");
    map << "# System font names and the font file in this folder that draws them.\n"
           "Arial = f_FreeSans.otf\n";
}

const gen::CutoutSize& sizeOf(const std::string& file) {
    for (const gen::CutoutSize& s : gen::kCutoutSizes)
        if (file == s.file) return s;
    throw std::runtime_error("no size for " + file);
}

void writeAnimals(const std::string& dir) {
    for (int a = 1; a <= animals::kCount; ++a) {
        for (const gen::Layer& l : gen::animalLayers(a)) {
            const gen::CutoutSize& s = sizeOf(l.file);
            gen::writeCutout(dir + "/" + l.file, l.x, l.y, l.paint, s.w, s.h);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool sheet = mode == "--sheet" && (argc == 4 || argc == 5);
    const bool icons = mode == "--icons" && argc == 3;
    const bool silhouettes = mode == "--silhouettes" && argc == 4;
    const bool pack = argc == 3 && !mode.starts_with("--");
    if (!pack && !sheet && !icons && !silhouettes) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_DIR FONT_DIR\n"
                     "       %s --sheet DATA_DIR OUT.png [ANIMALS, e.g. 125]\n"
                     "       %s --silhouettes DATA_DIR OUT.png\n"
                     "       %s --icons OUT_DIR\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    try {
        if (sheet) {
            std::vector<int> animals;
            for (const char c : std::string(argc == 5 ? argv[4] : "125")) {
                if (c < '1' || c > '0' + animals::kCount) {
                    std::fprintf(stderr, "animals are digits 1 to %d, not \"%s\"\n", animals::kCount, argv[4]);
                    return 2;
                }
                animals.push_back(c - '0');
            }
            gen::writeContactSheet(argv[2], argv[3], animals);
            return 0;
        }
        if (icons) {
            fs::create_directories(argv[2]);
            gen::writeIcons(argv[2]);
            return 0;
        }
        if (silhouettes) {
            gen::writeSilhouettes(argv[2], argv[3]);
            return 0;
        }
        const fs::path out = argv[1];
        gen::loadTextFaces(argv[2]);
        fs::remove_all(out);
        fs::create_directories(out);
        const std::string dir = out.string();
        writeAnimals(dir);
        gen::writeItems(dir);
        gen::writeUi(dir);
        gen::writeParticles(dir);
        writeFonts(out, argv[2]);
        gen::writeSounds(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
