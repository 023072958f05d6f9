// The faces the pack's words are drawn in, read from the font files themselves. A family name
// would go through the machine's font configuration, and the words would then depend on which
// fonts the machine has; a file gives the same outlines everywhere.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace gen {

// Loads the regular and bold faces below the system font folder; the words drawn from then on
// use them. Throws when a file cannot be read as a font.
void loadTextFaces(const std::filesystem::path& fontDir);

// The loaded face; throws when none was loaded, so a word is never drawn in a stand-in font.
cairo_font_face_t* textFace(bool bold);

}  // namespace gen
