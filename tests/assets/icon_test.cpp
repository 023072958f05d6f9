// The browser build's home-screen icons: each at its size, and the maskable ones with their
// art inside the safe zone, so that a launcher's mask (circle, squircle, rounded square)
// never cuts the camel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "src/icons.h"

namespace {

// Decodes each listed icon with cairo and judges it pixel by pixel. Picture owns the surface for
// one pass of the loop. A failed load still yields a surface, in an error state, so ok() must hold
// before sizes or pixels are read.
struct Picture {
    cairo_surface_t* s;
    explicit Picture(const std::string& file)
        : s(cairo_image_surface_create_from_png((std::string(FURBISH_ICON_DIR) + "/" + file).c_str())) {}
    ~Picture() { cairo_surface_destroy(s); }
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    int w() const { return cairo_image_surface_get_width(s); }
    int h() const { return cairo_image_surface_get_height(s); }
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels; x and y must
    // lie inside the picture.
    std::uint32_t argb(int x, int y) const {
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
};

TEST(Icons, EachHasItsSizeAndMaskableArtStaysInTheSafeZone) {
    // Full alpha sits in the top byte, as in argb(), so whole pixels compare directly.
    const std::uint32_t backdrop = 0xFF000000u | gen::kIconBackdrop[0] << 16 | gen::kIconBackdrop[1] << 8 | gen::kIconBackdrop[2];
    for (const gen::IconFile& icon : gen::kIcons) {
        SCOPED_TRACE(icon.name);
        const Picture p(icon.name);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(p.w(), icon.size);
        EXPECT_EQ(p.h(), icon.size);
        const double c = icon.size / 2.0, safe = icon.size * gen::kSafeZoneDiameter / 2;
        int outside = 0, art = 0;
        for (int y = 0; y < p.h(); ++y) {
            for (int x = 0; x < p.w(); ++x) {
                // Distances run from pixel centres: at size 192, columns 95 and 96 both lie 0.5
                // from c = 96.
                const bool inSafeZone = std::hypot(x + 0.5 - c, y + 0.5 - c) <= safe;
                const std::uint32_t px = p.argb(x, y);
                if (!icon.maskable) {
                    // Any pixel not fully transparent counts as art here, and outside stays 0.
                    art += px >> 24 != 0 ? 1 : 0;
                    continue;
                }
                EXPECT_EQ(px >> 24, 0xFFu) << "a full-bleed icon is opaque at " << x << "," << y;
                if (!inSafeZone && px != backdrop) ++outside;
                if (inSafeZone && px != backdrop) ++art;
            }
        }
        EXPECT_EQ(outside, 0) << "points of art outside the safe zone";
        // At size 192 this asks for more than 4608 pixels of art.
        EXPECT_GT(art, icon.size * icon.size / 8) << "the icon shows little";
    }
}

}  // namespace
