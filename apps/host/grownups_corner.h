// The grown-ups' corner, behind the parental gate: the album of photos (each can be saved as a
// file, shared where the platform can, or deleted after asking once), the progress saved to a
// file and loaded back (all or nothing), and what the platform knows of its storage (a browser
// that may clear it, a damaged copy kept aside, downloadable). Closes with its button or the
// back key. Reached from the home menu by a small mark the host paints over the game.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/settings.h"
#include "grownups_files.h"
#include "panel.h"
#include "photo_shelf.h"

namespace host {

class GrownupsCorner : public Panel {
public:
    enum Button {
        kClose,
        kPrevious,
        kNext,
        kSlot,  // kSlot + i: the i-th photo shown
        kSavePhoto = kSlot + 4,
        kSharePhoto,
        kDeletePhoto,
        kSaveProgress,
        kLoadProgress,
        kDamagedCopy,
        kButtons
    };
    static constexpr int kSlots = 4;

    // `shelf` may be null (a platform without photos).
    GrownupsCorner(Cover& cover, PhotoShelf* shelf, GrownupsFiles& files, eng::SettingsStore& store);
    ~GrownupsCorner() override;

    void show();
    void advance(double dt) override;
    void draw(PanelPainter& painter) const override;
    void back() override { close(); }

    // Where each button is, in design-space points (an empty box: not shown now).
    eng::Rect box(int button) const;
    // What the corner says now, the photos it lists and the one chosen (for tests and the page).
    const std::string& message() const { return message_; }
    const std::vector<std::string>& photos() const { return names_; }
    const std::string& chosen() const { return chosen_; }

    // The small mark over the home menu that opens it (through the gate).
    static constexpr eng::Rect kMark{14, 578, 48, 48};
    static void paintMark(PanelPainter& painter);

private:
    int buttonAt(eng::Vec2 p) const override;
    void pressButton(int button) override;
    void refresh();
    void act(int button);
    void loaded(const std::string& bytes, const std::string& why);
    std::string label(int button) const;
    void paintSheet(PanelPainter& painter) const;

    PhotoShelf* shelf_;
    GrownupsFiles& files_;
    eng::SettingsStore& store_;
    std::vector<std::string> names_;
    std::string chosen_;
    int first_ = 0;  // the first photo shown
    bool askingDelete_ = false;
    std::string message_;

    // The shown photos as one picture, made again when they or the output's size change.
    mutable SDL_Surface* sheet_ = nullptr;
    mutable std::vector<std::string> sheetNames_;
    mutable int sheetW_ = 0, sheetH_ = 0;
    mutable std::uint32_t sheetSerial_ = 0;
};

}  // namespace host
