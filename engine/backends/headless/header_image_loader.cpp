/*
 * Finds a picture's pixel size from its header without decoding it. readImageSize only peeks at
 * the first byte to choose a parser, so both parsers start at the beginning of the file. The PNG
 * one reads a single fixed block, the JPEG one walks segments until it meets a frame header. On
 * failure they return false and leave `out` untouched.
 */
#include "engine/backends/headless/header_image_loader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace eng::headless {

namespace {

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool pngSize(std::ifstream& f, Size& out) {
    unsigned char h[24];
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // IHDR comes first in a PNG: its type is at byte 12, after signature and length, then width at
    // 16 and height at 20.
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return false;
    const auto w = be32(h + 16), hh = be32(h + 20);
    if (w == 0 || hh == 0 || w > 65535 || hh > 65535) return false;
    out = {static_cast<float>(w), static_cast<float>(hh)};
    return true;
}

bool jpegSize(std::ifstream& f, Size& out) {
    f.seekg(2);
    for (;;) {
        int c = f.get();
        while (c != EOF && c != 0xFF) c = f.get();
        while (c == 0xFF) c = f.get();
        if (c == EOF) return false;
        const int marker = c;
        // These markers stand alone, with no length after them.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        unsigned char len[2];
        if (!f.read(reinterpret_cast<char*>(len), 2)) return false;
        const int segment = (len[0] << 8) | len[1];
        if (segment < 2) return false;
        // C4, C8 and CC lie in the range but don't start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char s[5];
            if (!f.read(reinterpret_cast<char*>(s), 5)) return false;
            // s[0] is the sample precision; height comes before width.
            const int hh = (s[1] << 8) | s[2], w = (s[3] << 8) | s[4];
            if (w == 0 || hh == 0) return false;
            out = {static_cast<float>(w), static_cast<float>(hh)};
            return true;
        }
        // The length counts its own two bytes, already read: 16 skips 14.
        f.seekg(segment - 2, std::ios::cur);
        if (!f) return false;
    }
}

}  // namespace

bool readImageSize(const std::string& path, Size& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    const int first = f.peek();
    if (first == 0x89) return pngSize(f, out);
    if (first == 0xFF) return jpegSize(f, out);
    return false;
}

}  // namespace eng::headless
