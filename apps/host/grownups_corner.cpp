/*
 * Shows the shelf's photos four to a page with one of them chosen, and lets buttons save, share or
 * delete it, next to buttons that write the settings store to a progress file and read it back.
 * Drawing and hit testing both take the buttons from box(), where an empty box hides a button and
 * makes it untouchable, so act() is reached only for buttons on screen. names_, chosen_ and first_
 * must agree with each other, which refresh() restores after the shelf changes. Results go into
 * message_, which draw() paints.
 */
#include "grownups_corner.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/progress_file.h"
#include "panel_painter.h"

namespace host {

namespace {

constexpr eng::Rect kBoard{40, 24, 1016, 592};
// The height leaves 4 points below and above the photos: 4 + 117 + 4 = 125.
constexpr eng::Rect kSheet{120, 380, 860, 125};  // four photos of 200 × 117 with gaps of 20
constexpr float kSlotWidth = 200, kSlotHeight = 117, kSlotGap = 20;
constexpr eng::Color kBoardColour{250, 246, 236};
constexpr eng::Color kInk{50, 50, 70};
constexpr eng::Color kButtonColour{70, 130, 200};
constexpr eng::Color kWarnColour{190, 70, 60};
constexpr eng::Color kChosenColour{240, 170, 40};

// The box of the i-th place on the page, not of the i-th photo of the album. Place 1 begins at x =
// 120 + 1 × (200 + 20) = 340.
eng::Rect slotBox(int i) {
    return {kSheet.x + static_cast<float>(i) * (kSlotWidth + kSlotGap), kSheet.y + 4, kSlotWidth, kSlotHeight};
}

// A PNG in memory as pixels (null when it is not a picture).
SDL_Surface* decoded(const std::string& png) {
    if (png.empty()) return nullptr;
    // The last argument makes SDL_image close the stream, also when loading fails. The stream
    // reads straight from `png` without a copy.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!loaded) return nullptr;
    // One fixed format with alpha, whatever the PNG held. The caller owns the result and frees it;
    // it is null if the conversion fails.
    SDL_Surface* out = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return out;
}

}  // namespace

GrownupsCorner::GrownupsCorner(Cover& cover, PhotoShelf* shelf, GrownupsFiles& files, eng::SettingsStore& store)
    : Panel(cover), shelf_(shelf), files_(files), store_(store) {}

GrownupsCorner::~GrownupsCorner() {
    if (sheet_) SDL_FreeSurface(sheet_);
}

// Drops the last visit's message and a half-confirmed delete, but keeps its page and chosen photo
// where they still exist. The list is read before open(), so the first frame drawn is already
// current.
void GrownupsCorner::show() {
    message_.clear();
    askingDelete_ = false;
    refresh();
    open();
}

// Keeps the chosen photo if the shelf still has it, else takes the first one, or none when the
// album is empty. A null shelf gives an empty list, so a photo in names_ also proves that shelf_
// is set.
void GrownupsCorner::refresh() {
    names_ = shelf_ ? shelf_->names() : std::vector<std::string>{};
    if (std::find(names_.begin(), names_.end(), chosen_) == names_.end()) chosen_ = names_.empty() ? "" : names_.front();
    // Back to the last page that still has photos, always a multiple of four. With 9 photos the
    // limit is 8 / 4 * 4 = 8, with 8 it is 7 / 4 * 4 = 4, and with none it is 0.
    first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(names_.size()) - 1) / kSlots * kSlots);
}

// A photo kept meanwhile (the browser answers later) joins the album while it is open.
void GrownupsCorner::advance(double) {
    // Only the counts are compared, once a frame while the corner is up.
    if (isUp() && shelf_ && shelf_->names().size() != names_.size()) refresh();
}

eng::Rect GrownupsCorner::box(int button) const {
    const bool any = !names_.empty();
    switch (button) {
    case kClose: return {900, 540, 130, 56};
    case kPrevious: return first_ > 0 ? eng::Rect{62, 408, 50, 70} : eng::Rect{};
    // Hidden on the last page: with 8 photos and first_ at 4, 4 + 4 is not below 8.
    case kNext: return first_ + kSlots < static_cast<int>(names_.size()) ? eng::Rect{988, 408, 50, 70} : eng::Rect{};
    case kSavePhoto: return any ? eng::Rect{120, 296, 260, 56} : eng::Rect{};
    // `any` has to be tested first, since it is what rules out a null shelf_.
    case kSharePhoto: return any && (shelf_->canShare() || shelf_->offersCopies()) ? eng::Rect{420, 296, 260, 56} : eng::Rect{};
    case kDeletePhoto: return any ? eng::Rect{720, 296, 260, 56} : eng::Rect{};
    case kSaveProgress: return {120, 150, 400, 56};
    case kLoadProgress: return {580, 150, 400, 56};
    case kDamagedCopy: return files_.hasDamagedCopy() ? eng::Rect{120, 44, 420, 48} : eng::Rect{};
    default: break;
    }
    // The photo places are numbered from kSlot, so button 4 is place 1. A place past the end of
    // the list gets an empty box.
    const int slot = button - kSlot;
    if (slot >= 0 && slot < kSlots && first_ + slot < static_cast<int>(names_.size())) return slotBox(slot);
    return {};
}

std::string GrownupsCorner::label(int button) const {
    switch (button) {
    case kClose: return "Close";
    case kPrevious: return "<";
    case kNext: return ">";
    case kSavePhoto: return "Save as a file";
    case kSharePhoto: return shelf_ && shelf_->canShare() ? "Share" : "Share (download)";
    case kDeletePhoto: return askingDelete_ ? "Tap again to delete" : "Delete";
    case kSaveProgress: return "Save progress to a file";
    case kLoadProgress: return files_.loadLabel();
    case kDamagedCopy: return "Download the damaged copy";
    default: return "";
    }
}

int GrownupsCorner::buttonAt(eng::Vec2 p) const {
    for (int b = 0; b < kButtons; ++b) {
        const eng::Rect r = box(b);
        // The width test skips hidden buttons before their box is asked about the point.
        if (r.w > 0 && r.contains(p)) return b;
    }
    return -1;
}

// Deleting takes two presses of its button in a row. The first only sets askingDelete_, and a
// press of another button withdraws it, so choosing a different photo in between asks again.
void GrownupsCorner::pressButton(int button) {
    const bool confirming = button == kDeletePhoto && askingDelete_;
    askingDelete_ = false;
    if (button == kDeletePhoto && !confirming) {
        askingDelete_ = true;
        message_ = "Delete this photo? Tap again to delete it.";
        return;
    }
    act(button);
}

// Relies on buttonAt() having refused hidden buttons: the photo cases use shelf_ without a null
// check, and the last lines index names_ without a range check.
void GrownupsCorner::act(int button) {
    switch (button) {
    case kClose: return close();
    case kPrevious: first_ = std::max(0, first_ - kSlots); return;
    // Needs no upper limit, because this button is hidden on the last page.
    case kNext: first_ += kSlots; return;
    case kSavePhoto: message_ = shelf_->offer(chosen_); return;
    case kSharePhoto: message_ = shelf_->share(chosen_); return;
    case kDeletePhoto: {
        const std::string why = shelf_->remove(chosen_);
        message_ = why.empty() ? "Photo deleted" : "Not deleted: " + why;
        // Clearing the choice makes refresh() take the first photo, whether or not the removal
        // worked. It also turns the page back when the last one empties: deleting the fifth of 5
        // photos moves first_ from 4 to 0.
        chosen_.clear();
        refresh();
        return;
    }
    case kSaveProgress:
        message_ = files_.saveProgress(eng::progress_file::encode(eng::progress_file::entriesOf(store_)));
        return;
    case kLoadProgress:
        // The answer may come in a later frame, even after the corner was closed. The callback
        // holds `this`, so the corner must outlive a pending pick.
        files_.pickProgress([this](const std::string& bytes, const std::string& why) { loaded(bytes, why); });
        return;
    case kDamagedCopy: message_ = files_.offerDamagedCopy(); return;
    default: break;
    }
    const int slot = button - kSlot;
    if (slot >= 0 && slot < kSlots) chosen_ = names_[static_cast<size_t>(first_ + slot)];
}

// All of the file or none of it; a refused file changes nothing.
void GrownupsCorner::loaded(const std::string& bytes, const std::string& why) {
    if (!why.empty()) {
        message_ = "Not loaded: " + why;
        return;
    }
    // The whole file is decoded before the store is touched, which is what makes a refusal
    // harmless.
    const auto reading = eng::progress_file::decode(bytes);
    if (!reading.ok()) {
        message_ = "Not loaded: " + reading.why;
        return;
    }
    eng::progress_file::loadInto(store_, reading.entries);
    // The values are in the store by now in both cases; the words differ only in whether the store
    // is managing to save them.
    message_ = store_.saving() ? "Progress loaded (" + std::to_string(reading.entries.size()) + " values)"
                               : "Progress loaded, but not saved yet: " + store_.problem();
}

void GrownupsCorner::draw(PanelPainter& painter) const {
    if (!isUp()) return;
    painter.fillAll(eng::kBlack, 170);
    painter.fill(kBoard, kBoardColour);
    painter.text("For grown-ups", {300, 568}, 40, kInk);
    const std::string where = shelf_ ? "Photos (" + std::to_string(names_.size()) + "), kept " + shelf_->where() : "No photos here";
    painter.text(where, {548, 524}, 22, kInk);
    if (shelf_ && !shelf_->refused().empty())
        painter.text("A photo could not be kept: " + shelf_->refused(), {548, 281}, 18, kWarnColour);
    if (names_.empty()) painter.text("No photos yet: they are taken at the end of the dress-up", {548, 430}, 24, kInk);
    // The frame of the chosen photo reaches 6 points past it on each side. It goes under the
    // sheet, whose gaps are transparent, so only the rim shows.
    for (int i = 0; i < kSlots; ++i)
        if (first_ + i < static_cast<int>(names_.size()) && names_[static_cast<size_t>(first_ + i)] == chosen_) {
            const eng::Rect r = slotBox(i);
            painter.fill({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, kChosenColour);
        }
    paintSheet(painter);
    // A chosen name comes from the shelf's own list, so shelf_ is not null here.
    if (!chosen_.empty()) {
        const bool kept = shelf_->kept(chosen_);
        painter.text(kept ? chosen_ : chosen_ + " (not kept: save it as a file)", {548, 366}, 18, kept ? kInk : kWarnColour);
    }
    for (int b = 0; b < kButtons; ++b) {
        const eng::Rect r = box(b);
        // Photo places are touchable but get no button face, which would cover the pictures
        // already painted there.
        if (r.w <= 0 || (b >= kSlot && b < kSlot + kSlots)) continue;
        painter.fill(r, b == kDeletePhoto && askingDelete_ ? kWarnColour : kButtonColour, pressed() == b ? 170 : 255);
        painter.text(label(b), {r.x + r.w / 2, r.y + r.h / 2}, r.h > 50 ? 24 : 20, eng::kWhite);
    }
    painter.text("Progress", {548, 227}, 26, kInk);
    if (const std::string note = files_.storageNote(); !note.empty()) painter.text(note, {548, 118}, 20, kWarnColour);
    if (!message_.empty()) painter.text(message_, {548, 259}, 20, kInk);
}

// Decoding and scaling PNGs is slow, so the page is composed once at output size and reused until
// its names or its pixel size change.
void GrownupsCorner::paintSheet(PanelPainter& painter) const {
    const int shown = std::min(kSlots, static_cast<int>(names_.size()) - first_);
    if (!shelf_ || shown <= 0) return;
    const eng::sdl::PixelBox at = painter.pixelBox(kSheet);
    const int w = at.x1 - at.x0, h = at.y1 - at.y0;
    const std::vector<std::string> page(names_.begin() + first_, names_.begin() + first_ + shown);
    if (!sheet_ || page != sheetNames_ || w != sheetW_ || h != sheetH_) {
        if (sheet_) SDL_FreeSurface(sheet_);
        sheet_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
        // The old sheet is gone and the pointer null, so the next frame tries again.
        if (!sheet_) return;
        // Fully transparent, so the gaps and the place of an unreadable photo let the board show
        // through.
        SDL_FillRect(sheet_, nullptr, 0);
        // Pixels per design point: a sheet 1720 pixels wide gives 1720 / 860 = 2, and place 1 then
        // begins at pixel (340 - 120) * 2 = 440.
        const float sx = static_cast<float>(w) / kSheet.w, sy = static_cast<float>(h) / kSheet.h;
        for (int i = 0; i < shown; ++i) {
            SDL_Surface* photo = decoded(shelf_->read(page[static_cast<size_t>(i)]));
            if (!photo) continue;
            const eng::Rect r = slotBox(i);
            // Design space counts y upwards and a surface counts it downwards, so the top margin
            // is measured from the sheet's upper edge: 505 - 384 - 117 = 4 points.
            SDL_Rect dst{static_cast<int>((r.x - kSheet.x) * sx), static_cast<int>((kSheet.y + kSheet.h - r.y - r.h) * sy),
                         static_cast<int>(r.w * sx), static_cast<int>(r.h * sy)};
            SDL_BlitScaled(photo, nullptr, sheet_, &dst);
            SDL_FreeSurface(photo);
        }
        sheetNames_ = page;
        sheetW_ = w, sheetH_ = h;
        // The painter keeps its copy for as long as the serial stays the same; without this step
        // it would go on showing the old page.
        ++sheetSerial_;
    }
    // Serials of their own, apart from the gate ring's.
    painter.picture(sheet_, at, 0x80000000u + sheetSerial_);
}

void GrownupsCorner::paintMark(PanelPainter& painter) {
    // A small padlock on a pale tile: for grown-ups, out of the way of every button.
    const eng::Rect m = kMark;
    painter.fill(m, eng::kWhite, 140);
    // The body ends at 27 points, where both legs of the shackle begin; the bar at 35 overlaps
    // their tops by 2 points to close it.
    painter.fill({m.x + 12, m.y + 8, 24, 19}, kInk);
    painter.fill({m.x + 15, m.y + 27, 4, 10}, kInk);
    painter.fill({m.x + 29, m.y + 27, 4, 10}, kInk);
    painter.fill({m.x + 15, m.y + 35, 18, 4}, kInk);
}

}  // namespace host
