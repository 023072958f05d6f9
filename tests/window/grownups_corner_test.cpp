// The grown-ups' corner over the window's photos folder, drawn offscreen: the photos listed
// newest first and shown, one saved as a file (where it lies), one deleted after asking once;
// the progress file saved into the folder and loaded back, whole or not at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assists/png_bytes.h"
#include "engine/settings.h"
#include "folder_shelf.h"
#include "grownups_corner.h"
#include "offscreen_stack.h"
#include "panel_painter.h"
#include "progress_folder.h"
#include "test_support.h"

namespace fs = std::filesystem;
using host::GrownupsCorner;

namespace {

// A plain picture of one colour, as a photo's PNG.
std::string photoOf(Uint8 r, Uint8 g, Uint8 b) {
    // 24-bit RGB has no alpha channel, so the fill is opaque.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1096, 640, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    // The bytes are held in a string of their own, so the surface can be freed before they are
    // returned.
    std::string png = host::pngBytes(*s);
    SDL_FreeSurface(s);
    return png;
}

// Members are built in the order declared and destroyed in reverse: the temporary folder comes
// first because the store, shelf and progress file take paths in it, and the corner comes after
// the cover, shelf, files and store it is given. Reordering them would hand out objects not yet
// built.
struct Corner : test::OffscreenStack {
    test::TempDir photos;
    eng::SettingsStore store{photos.file("settings.db")};
    host::FolderShelf shelf{photos.path.string()};
    window::ProgressFolder files{photos.path.string(), store};
    host::Cover cover;
    GrownupsCorner corner{cover, &shelf, files, store};
    host::PanelPainter painter{renderer, *fonts};

    // Two photos, the cat's the newer.
    void twoPhotos() {
        const std::string camel = shelf.keep("2026-12-24 10-00-00 camel.png", photoOf(220, 30, 30));
        const std::string cat = shelf.keep("2026-12-24 11-00-00 cat.png", photoOf(30, 30, 220));
        // keep returns the path written, or an empty string when refused. A fatal assertion here
        // leaves only this helper, not the test that called it.
        ASSERT_FALSE(camel.empty());
        ASSERT_FALSE(cat.empty());
        // Two quick writes could carry the same time, so the camel is set an hour back to make the
        // order certain.
        fs::last_write_time(camel, fs::last_write_time(cat) - std::chrono::hours(1));
    }
    void press(int button) {
        // A button that is not on show has a box of zero width, so pressing one fails here instead
        // of touching an arbitrary point.
        const eng::Rect r = corner.box(button);
        ASSERT_GT(r.w, 0) << "button " << button << " is shown";
        // Down and up land on the same point, the centre of the box, which makes a tap and not a
        // drag.
        const eng::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        corner.touchDown(c);
        corner.touchUp(c);
    }
    SDL_Color drawnAt(eng::Vec2 design) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        painter.begin();
        corner.draw(painter);
        // Design coordinates run upwards and pixel rows downwards, so y is flipped in a height of
        // 640: design y 600 is read from row 40.
        return pixel(static_cast<int>(design.x), static_cast<int>(640 - design.y));
    }
};

TEST(GrownupsCorner, ShowsThePhotosFolderSavesWhereAPhotoIsAndDeletesAfterAskingOnce) {
    Corner c;
    c.twoPhotos();
    c.corner.show();
    EXPECT_TRUE(c.cover.up());
    ASSERT_EQ(c.corner.photos(), (std::vector<std::string>{"2026-12-24 11-00-00 cat.png", "2026-12-24 10-00-00 camel.png"}));
    EXPECT_EQ(c.corner.chosen(), "2026-12-24 11-00-00 cat.png");
    // The thumbnails are the photos themselves, newest first.
    const eng::Rect first = c.corner.box(GrownupsCorner::kSlot), second = c.corner.box(GrownupsCorner::kSlot + 1);
    // The photos are flat colours, so the centre of a thumbnail tells which one was drawn. The
    // bounds leave room around the painted values, 220 against more than 180 and 30 against less
    // than 80.
    const SDL_Color blue = c.drawnAt({first.x + first.w / 2, first.y + first.h / 2});
    const SDL_Color red = c.drawnAt({second.x + second.w / 2, second.y + second.h / 2});
    EXPECT_GT(blue.b, 180);
    EXPECT_LT(blue.r, 80);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.b, 80);

    EXPECT_EQ(c.corner.box(GrownupsCorner::kSharePhoto).w, 0) << "a folder neither shares nor downloads";
    c.press(GrownupsCorner::kSlot + 1);
    EXPECT_EQ(c.corner.chosen(), "2026-12-24 10-00-00 camel.png");
    c.press(GrownupsCorner::kSavePhoto);
    EXPECT_EQ(c.corner.message(), "In " + c.photos.path.string() + ": 2026-12-24 10-00-00 camel.png");

    c.press(GrownupsCorner::kDeletePhoto);
    EXPECT_TRUE(fs::exists(c.photos.file("2026-12-24 10-00-00 camel.png"))) << "the first tap only asks";
    // The save tap clears the pending question, so the delete tap after it asks again and the file
    // must still exist; only the second delete tap in a row removes it.
    c.press(GrownupsCorner::kSavePhoto);  // another button: the question is dropped
    c.press(GrownupsCorner::kDeletePhoto);
    EXPECT_TRUE(fs::exists(c.photos.file("2026-12-24 10-00-00 camel.png")));
    c.press(GrownupsCorner::kDeletePhoto);
    EXPECT_FALSE(fs::exists(c.photos.file("2026-12-24 10-00-00 camel.png")));
    EXPECT_EQ(c.corner.photos(), (std::vector<std::string>{"2026-12-24 11-00-00 cat.png"}));
    EXPECT_EQ(c.corner.message(), "Photo deleted");

    c.corner.back();
    EXPECT_FALSE(c.corner.isUp());
    EXPECT_FALSE(c.cover.up());
}

TEST(GrownupsCorner, ProgressGoesIntoTheFolderAndComesBackWholeOrNotAtAll) {
    Corner c;
    // Two values of different types are stored, which is the count the load message reports later.
    c.store.setInt("coin", 770);
    c.store.setBool("music", false);
    c.corner.show();
    c.press(GrownupsCorner::kSaveProgress);
    EXPECT_EQ(c.corner.message(), "Saved to " + c.files.file());

    // Both values are changed after saving, so finding 770 and false again proves they came from
    // the file.
    c.store.setInt("coin", 5);
    c.store.setBool("music", true);
    c.press(GrownupsCorner::kLoadProgress);
    EXPECT_EQ(c.corner.message(), "Progress loaded (2 values)");
    EXPECT_EQ(c.store.getInt("coin", 0), 770);
    // The fallback is the opposite of the saved value, so a missing key could not pass for a
    // loaded one.
    EXPECT_FALSE(c.store.getBool("music", true));

    // A damaged file, or none: nothing changes.
    std::string bytes;
    {
        std::ifstream in(c.files.file(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // One bit is flipped in the middle and the length stays the same, so the damage has to be
    // noticed from the content.
    bytes[bytes.size() / 2] ^= 0x20;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load reads them.
    std::ofstream(c.files.file(), std::ios::binary) << bytes;
    // 5 differs from the 770 in the damaged file, so a partly applied load would show in the check
    // below.
    c.store.setInt("coin", 5);
    c.press(GrownupsCorner::kLoadProgress);
    EXPECT_NE(c.corner.message().find("Not loaded: "), std::string::npos) << c.corner.message();
    EXPECT_NE(c.corner.message().find("damaged"), std::string::npos) << c.corner.message();
    EXPECT_EQ(c.store.getInt("coin", 0), 5);

    // A file of someone else's under the name is never written over.
    std::ofstream(c.files.file()) << "a grown-up's notes";
    c.press(GrownupsCorner::kSaveProgress);
    EXPECT_NE(c.corner.message().find("Not saved: "), std::string::npos) << c.corner.message();
    std::ifstream in(c.files.file());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a grown-up's notes");
}

TEST(GrownupsCorner, PagesThroughAnAlbumLongerThanItsRow) {
    Corner c;
    for (int i = 0; i < 5; ++i) {
        const std::string file = c.shelf.keep("2026-12-2" + std::to_string(i) + " 10-00-00 goat.png", photoOf(10, 200, 10));
        // Ages run from 10 hours for i = 0 down to 6 hours for i = 4, so the photo dated the 24th
        // is the newest and the one dated the 20th the oldest.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    c.corner.show();
    EXPECT_EQ(c.corner.box(GrownupsCorner::kPrevious).w, 0) << "nothing before the first";
    // Five photos make one full page and a last page of one, so a single step forward reaches the
    // end.
    c.press(GrownupsCorner::kNext);
    EXPECT_EQ(c.corner.box(GrownupsCorner::kNext).w, 0) << "nothing after the last";
    EXPECT_EQ(c.corner.box(GrownupsCorner::kSlot + 1).w, 0) << "one photo on the last page";
    c.press(GrownupsCorner::kSlot);
    EXPECT_EQ(c.corner.chosen(), "2026-12-20 10-00-00 goat.png") << "the oldest, last";
    c.press(GrownupsCorner::kPrevious);
    c.press(GrownupsCorner::kSlot);
    EXPECT_EQ(c.corner.chosen(), "2026-12-24 10-00-00 goat.png") << "the newest, first";
}

TEST(FolderShelf, NeverWritesThroughALinkAndTellsEveryPhoto) {
    test::TempDir dir;
    const std::string folder = dir.file("photos"), outside = dir.file("outside.png");
    fs::create_directories(folder);
    const std::string name = "2026-12-24 10-00-00 camel.png";
    // The link sits at the hidden part name in the folder; a write that followed it would create
    // the outside file, which is checked for after keep.
    fs::create_symlink(outside, folder + "/." + name + ".part");  // dangling, pointing out of the folder
    host::FolderShelf shelf(folder);
    std::vector<std::string> told;
    // Each report is joined as name, bar, reason, so an entry ending at the bar means the photo
    // was kept.
    shelf.told = [&](const std::string& n, const std::string& why) { told.push_back(n + "|" + why); };
    const std::string kept = shelf.keep(name, photoOf(1, 2, 3));
    EXPECT_EQ(kept, folder + "/" + name);
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_EQ(shelf.read(name).substr(1, 3), "PNG");
    // A folder that cannot be made: refused at once, told, and said by the shelf.
    std::ofstream(dir.file("plain")) << "x";
    // "plain" is an ordinary file, so no folder can be made beneath it.
    host::FolderShelf blocked(dir.file("plain") + "/photos");
    blocked.told = shelf.told;
    EXPECT_EQ(blocked.keep(name, photoOf(1, 2, 3)), "");
    // Both shelves report into the one list: first the kept photo with no reason, then the refused
    // one with some reason after the bar.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], name + "|");
    EXPECT_EQ(told[1].find(name + "|"), 0u);
    EXPECT_GT(told[1].size(), name.size() + 1);
    EXPECT_EQ(blocked.refused().find(name + ": "), 0u);
    // Only photos of the folder are listed or read: no hidden part, no way out of it.
    EXPECT_EQ(shelf.names(), (std::vector<std::string>{name}));
    EXPECT_EQ(shelf.read("../outside.png"), "");
    // This path leads back to the real photo, so the refusal must come from the form of the name
    // and not from a missing file; remove answers with a non-empty reason and the file stays.
    EXPECT_NE(shelf.remove("../photos/" + name), "");
    EXPECT_TRUE(fs::exists(kept));
}

}  // namespace
