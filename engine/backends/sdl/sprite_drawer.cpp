#include "engine/backends/sdl/sprite_drawer.h"

#include <cmath>
#include <cstring>

#include "engine/backends/sdl/loaded_image.h"

namespace eng::sdl {

namespace {

// Bands thinner or smaller than this cost more in hand-over than they save.
constexpr int kLeastBandRows = 8;
constexpr long kLeastBandPixels = 32 * 1024;
constexpr int kBandsPerThread = 3;
// Stretched copies: dropped after this many frames unused, and never more than this much.
constexpr long kStretchedKeepFrames = 90;
constexpr size_t kMostStretchedBytes = size_t{24} << 20;
constexpr long kLargestStretched = 1 << 20;  // pixels

std::uint32_t premultiplied(Color c, int alpha) {
    const auto scale = [alpha](int v) { return static_cast<std::uint32_t>((v * alpha + 127) / 255); };
    return packPixel(static_cast<std::uint32_t>(alpha), scale(c.r), scale(c.g), scale(c.b));
}

pixman_image_t* onePixel(pixman_format_code_t format, std::uint32_t* pixel) {
    pixman_image_t* image = pixman_image_create_bits(format, 1, 1, pixel, 4);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
    return image;
}

// The window-to-picture transform pixman samples through (the inverse of `m`).
bool toPicture(const Affine& m, pixman_transform_t& out) {
    const double a = m.a, b = m.b, c = m.c, d = m.d, e = m.tx, f = m.ty;
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12)) return false;
    const double ia = d / det, ic = -c / det, ib = -b / det, id = a / det;
    const double ie = -(ia * e + ic * f), jf = -(ib * e + id * f);
    const double rows[2][3] = {{ia, ic, ie}, {ib, id, jf}};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(rows[r][k]) < 32000)) return false;
            out.matrix[r][k] = pixman_double_to_fixed(rows[r][k]);
        }
    out.matrix[2][0] = out.matrix[2][1] = 0;
    out.matrix[2][2] = pixman_fixed_1;
    return true;
}

// A transform to the whole picture's pixels made one to the pixels it kept (an exact shift).
void moveToKept(const LoadedImage& image, pixman_transform_t& t) {
    const PixelBox kept = image.kept();
    t.matrix[0][2] -= pixman_int_to_fixed(kept.x0);
    t.matrix[1][2] -= pixman_int_to_fixed(kept.y0);
}

// For an upright picture stretched over `edges` (window pixels), drawn pixels relative to its
// edges to the pixels it kept.
void stretchToKept(const LoadedImage& image, PixelBox edges, pixman_transform_t& out) {
    pixman_transform_init_scale(&out, pixman_double_to_fixed(static_cast<double>(image.w) / (edges.x1 - edges.x0)),
                                pixman_double_to_fixed(static_cast<double>(image.h) / (edges.y1 - edges.y0)));
    moveToKept(image, out);
}

// Whether the item is copied, not blended, over every pixel of `clip` (an opaque picture
// upright on whole pixels, fully shown and untinted), as drawItem draws it.
bool coversAll(const DrawItem& item, PixelBox clip) {
    return item.image && item.image->soft && item.image->opaque && item.onPixels && !item.colourOnly &&
           item.alpha == 255 && item.tint == Color{255, 255, 255} && item.toWindow.a > 0 && item.toWindow.d > 0 &&
           item.box.meet(clip) == clip;
}

}  // namespace

SpriteDrawer::SpriteDrawer(int threads) : pool_(std::clamp(threads, 0, kMostWorkers - 1)) {
    for (Band& b : bands_) {
        b.colour = onePixel(kPictureLayout, &b.colourPixel);
        b.alpha = onePixel(PIXMAN_a8, &b.alphaPixel);
        b.channels = onePixel(kPictureLayout, &b.channelsPixel);
        pixman_image_set_component_alpha(b.channels, 1);
    }
}

SpriteDrawer::~SpriteDrawer() {
    releaseFrames();
    releaseOutside();
    for (Band& b : bands_)
        for (pixman_image_t* i : {b.colour, b.alpha, b.channels}) pixman_image_unref(i);
}

void SpriteDrawer::releaseFrames() {
    for (Band& b : bands_) {
        if (b.frame) pixman_image_unref(b.frame);
        b.frame = nullptr;
    }
}

void SpriteDrawer::releaseOutside() {
    for (Band& b : bands_) {
        if (b.outside) pixman_image_unref(b.outside);
        b.outside = nullptr;
    }
    outside_ = nullptr, outsideStride_ = 0;
}

void SpriteDrawer::setOutside(std::uint32_t* pixels, int stride) {
    if (pixels == outside_ && stride == outsideStride_) return;
    releaseOutside();
    if (!pixels || w_ <= 0 || h_ <= 0 || stride < w_) return;
    outside_ = pixels, outsideStride_ = stride;
    for (Band& b : bands_) b.outside = pixman_image_create_bits(kFrameLayout, w_, h_, pixels, stride * 4);
}

void SpriteDrawer::copyOut(PixelBox area, int fade) {
    area = area.meet({0, 0, w_, h_});
    if (!outside_ || area.empty()) return;
    CopyJob job{this, area, std::clamp(fade, 0, 255), piecesFor(area)};
    pool_.run(job.pieces, &SpriteDrawer::copyPiece, &job);
}

// The kept frame's rows copied out, then the fade's black drawn over them as it is drawn into
// a frame.
void SpriteDrawer::copyPiece(void* context, int piece, int worker) {
    const CopyJob& job = *static_cast<const CopyJob*>(context);
    SpriteDrawer& self = *job.self;
    const PixelBox a = job.area;
    const int rows = a.y1 - a.y0;
    const int y0 = a.y0 + rows * piece / job.pieces, y1 = a.y0 + rows * (piece + 1) / job.pieces;
    const size_t row = static_cast<size_t>(a.x1 - a.x0) * 4;
    for (int y = y0; y < y1; ++y)
        std::memcpy(self.outside_ + static_cast<size_t>(y) * static_cast<size_t>(self.outsideStride_) + a.x0,
                    self.pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(self.w_) + a.x0, row);
    Band& band = self.bands_[static_cast<size_t>(worker)];
    darken(band, band.outside, {a.x0, y0, a.x1, y1}, job.fade);
}

// The fade's black (`fade` 0–255) over `box` of `frame`.
void SpriteDrawer::darken(Band& band, pixman_image_t* frame, PixelBox box, int fade) {
    if (fade <= 0) return;
    band.colourPixel = static_cast<std::uint32_t>(std::min(fade, 255)) << 24;
    pixman_image_composite32(PIXMAN_OP_OVER, band.colour, nullptr, frame, 0, 0, 0, 0, box.x0, box.y0, box.x1 - box.x0,
                             box.y1 - box.y0);
}

void SpriteDrawer::resize(int w, int h) {
    if (w == w_ && h == h_) return;
    releaseFrames();
    releaseOutside();
    w_ = std::max(w, 0), h_ = std::max(h, 0);
    pixels_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0);
    for (Band& b : bands_) b.frame = pixman_image_create_bits(kFrameLayout, w_, h_, pixels_.data(), w_ * 4);
}

void SpriteDrawer::prepare(const std::vector<DrawItem>& items) {
    ++frame_;
    copies_.assign(items.size(), nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool upright = item.toWindow.a > 0 && item.toWindow.d > 0;
        if (!item.onPixels || !upright || !item.image || !item.image->soft) continue;
        const PixelBox edges = item.pictureEdges();
        const int w = edges.x1 - edges.x0, h = edges.y1 - edges.y0;
        if (w == item.image->w && h == item.image->h) continue;  // shown at its own size: copied as it is
        if (item.box.area() <= kLargestStretched) copies_[i] = stretchedCopy(item, w, h);
    }
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (frame_ - it->lastUsed <= kStretchedKeepFrames) {
            ++it;
            continue;
        }
        stretchedBytes_ -= it->image->bytes();
        it = stretched_.erase(it);
    }
}

// The copy of the item's picture stretched to w × h, of the pixels its box holds (the same
// part of its edges at any place), made only for a size already asked for in an earlier
// frame: a size passing by (a picture growing) is drawn through its transform instead.
const SoftImage* SpriteDrawer::stretchedCopy(const DrawItem& item, int w, int h) {
    const SoftImage& from = *item.image->soft;
    const std::uint64_t serial = from.serial();
    for (Stretched& s : stretched_)
        if (s.from == serial && s.w == w && s.h == h) {
            s.lastUsed = frame_;
            return s.image.get();
        }
    const auto asked = std::find_if(asked_.begin(), asked_.end(),
                                    [&](const Asked& a) { return a.from == serial && a.w == w && a.h == h; });
    if (asked == asked_.end()) {
        asked_[nextAsked_] = {serial, w, h, frame_};
        nextAsked_ = (nextAsked_ + 1) % asked_.size();
        return nullptr;
    }
    if (asked->frame == frame_) return nullptr;
    if (stretchedBytes_ + static_cast<size_t>(item.box.area()) * 4 > kMostStretchedBytes) return nullptr;
    const PixelBox edges = item.pictureEdges();
    pixman_transform_t toFrom;
    stretchToKept(*item.image, edges, toFrom);
    auto image = SoftImage::stretched(
        from, toFrom, {item.box.x0 - edges.x0, item.box.y0 - edges.y0, item.box.x1 - edges.x0, item.box.y1 - edges.y0});
    if (!image) return nullptr;
    stretchedBytes_ += image->bytes();
    stretched_.push_back({serial, w, h, std::move(image), frame_});
    return stretched_.back().image.get();
}

// Several bands for each thread: whoever is free takes the next, so one thread the machine
// runs late holds up little of the frame.
int SpriteDrawer::piecesFor(PixelBox area) const {
    const int rows = area.y1 - area.y0;
    const long bySize = area.area() / kLeastBandPixels;
    return std::clamp(static_cast<int>(std::min<long>(rows / kLeastBandRows, bySize)), 1,
                      pool_.threads() == 0 ? 1 : kBandsPerThread * (pool_.threads() + 1));
}

void SpriteDrawer::draw(const std::vector<DrawItem>& items, PixelBox area, int fade, size_t firstOver, Into into) {
    area = area.meet({0, 0, w_, h_});
    if (area.empty() || (into == Into::Outside && !outside_)) return;
    Job job{this, &items, area, fade, std::min(firstOver, items.size()), piecesFor(area), into};
    pool_.run(job.pieces, &SpriteDrawer::drawPiece, &job);
}

void SpriteDrawer::drawPiece(void* context, int piece, int worker) {
    const Job& job = *static_cast<const Job*>(context);
    const int rows = job.area.y1 - job.area.y0;
    const int y0 = job.area.y0 + rows * piece / job.pieces, y1 = job.area.y0 + rows * (piece + 1) / job.pieces;
    job.self->drawBand(worker, *job.items, {job.area.x0, y0, job.area.x1, y1}, job.fade, job.firstOver, job.into);
}

void SpriteDrawer::drawBand(int worker, const std::vector<DrawItem>& items, PixelBox clip, int fade, size_t firstOver,
                            Into into) {
    Band& band = bands_[static_cast<size_t>(worker)];
    const bool kept = into == Into::Kept;
    pixman_image_t* frame = kept ? band.frame : band.outside;
    const int w = clip.x1 - clip.x0, h = clip.y1 - clip.y0;
    // The last item of the game copied over the whole band hides the black and every item before it.
    size_t first = firstOver;
    while (first > 0 && !coversAll(items[first - 1], clip)) --first;
    if (first == 0) pixman_fill(kept ? pixels_.data() : outside_, kept ? w_ : outsideStride_, 32, clip.x0, clip.y0, w, h, 0xff000000u);
    else --first;
    const auto drawFrom = [&](size_t from, size_t end) {
        for (size_t i = from; i < end; ++i)
            if (!items[i].box.meet(clip).empty()) drawItem(band, frame, worker, i, items[i], clip);
    };
    drawFrom(first, firstOver);
    darken(band, frame, clip, fade);
    drawFrom(firstOver, items.size());
}

// A box filled with a colour: set when it hides what lies below, else blended over it.
void SpriteDrawer::drawSolid(Band& band, pixman_image_t* frame, const DrawItem& item, PixelBox clip) {
    const PixelBox r = item.box.meet(clip);
    band.colourPixel = premultiplied(item.tint, item.alpha);
    pixman_image_composite32(item.alpha == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, band.colour, nullptr, frame, 0, 0, 0, 0,
                             r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

void SpriteDrawer::drawItem(Band& band, pixman_image_t* frame, int worker, size_t at, const DrawItem& item,
                            PixelBox clip) {
    if (item.solid) return drawSolid(band, frame, item, clip);
    if (!item.image || !item.image->soft) return;
    const LoadedImage& image = *item.image;
    const SoftImage* copy = at < copies_.size() ? copies_[at] : nullptr;
    pixman_image_t* picture = (copy ? *copy : *image.soft).view(worker);
    const PixelBox r = item.box.meet(clip);
    const int x = r.x0, y = r.y0, w = r.x1 - r.x0, h = r.y1 - r.y0;
    // Upright pictures on whole pixels are sampled from their edges' corner, so that drawing
    // them through a scale and copying their stretched copy (which holds their box) give the
    // same pixels. The picture's pixels are those it kept.
    const PixelBox edges = item.pictureEdges(), kept = image.kept();
    const bool upright = item.onPixels && item.toWindow.a > 0 && item.toWindow.d > 0;
    int sx = x, sy = y;
    pixman_transform_t t{};
    if (copy) {
        pixman_image_set_transform(picture, nullptr);
        sx = x - item.box.x0, sy = y - item.box.y0;
    } else if (upright && edges.x1 - edges.x0 == image.w && edges.y1 - edges.y0 == image.h) {
        pixman_image_set_transform(picture, nullptr);
        sx = x - edges.x0 - kept.x0, sy = y - edges.y0 - kept.y0;
    } else if (upright) {
        stretchToKept(image, edges, t);
        pixman_image_set_transform(picture, &t);
        sx = x - edges.x0, sy = y - edges.y0;
    } else {
        if (!toPicture(item.toWindow, t)) return;
        moveToKept(image, t);
        pixman_image_set_transform(picture, &t);
    }
    pixman_image_set_repeat(picture, item.onPixels ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    const auto composite = [&](pixman_op_t op, pixman_image_t* src, pixman_image_t* mask) {
        // The picture is the source, or the mask under a colour.
        const bool pictureIsMask = mask == picture;
        pixman_image_composite32(op, src, mask, frame, pictureIsMask ? 0 : sx, pictureIsMask ? 0 : sy,
                                 pictureIsMask ? sx : 0, pictureIsMask ? sy : 0, x, y, w, h);
    };
    band.alphaPixel = item.alpha;
    pixman_image_t* alpha = item.alpha < 255 ? band.alpha : nullptr;
    if (item.colourOnly) {
        // Text and particles: the tint, through the picture's alpha.
        band.colourPixel = premultiplied(item.tint, item.alpha);
        return composite(PIXMAN_OP_OVER, band.colour, picture);
    }
    if (item.tint == Color{255, 255, 255}) {
        // A fully shown opaque picture covers its box: copied, not blended (the same pixels).
        const bool covers = item.image->opaque && item.onPixels && !alpha;
        return composite(covers ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, picture, alpha);
    }
    // Tinted: what lies below is first faded by the picture's alpha, then the picture is
    // added with each channel scaled by the tint.
    composite(PIXMAN_OP_OUT_REVERSE, picture, alpha);
    band.channelsPixel = premultiplied(item.tint, item.alpha);
    composite(PIXMAN_OP_ADD, picture, band.channels);
}

}  // namespace eng::sdl
