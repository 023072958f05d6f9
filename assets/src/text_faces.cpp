#include "text_faces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace gen {

namespace {

// Below the system font folder (fonts-dejavu-core).
constexpr const char* kRegularFile = "truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "truetype/dejavu/DejaVuSans-Bold.ttf";

// The faces live for the whole run: every picture with words may need them, and cairo keeps
// its own references in its font caches until the process ends.
struct Faces {
    FT_Library library = nullptr;
    cairo_font_face_t* regular = nullptr;
    cairo_font_face_t* bold = nullptr;
};

Faces& faces() {
    static Faces f;
    return f;
}

cairo_font_face_t* faceFromFile(FT_Library library, const std::filesystem::path& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) throw std::runtime_error("cannot read the font " + file.string());
    // Unhinted outlines: hinting would tie the shapes to the rasteriser's options.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    static const cairo_user_data_key_t key{};
    const cairo_status_t status = cairo_font_face_set_user_data(
        cairoFace, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw std::runtime_error("cannot use the font " + file.string());
    }
    return cairoFace;
}

}  // namespace

void loadTextFaces(const std::filesystem::path& fontDir) {
    Faces& f = faces();
    if (f.library == nullptr && FT_Init_FreeType(&f.library) != 0) throw std::runtime_error("cannot start FreeType");
    if (f.regular == nullptr) f.regular = faceFromFile(f.library, fontDir / kRegularFile);
    if (f.bold == nullptr) f.bold = faceFromFile(f.library, fontDir / kBoldFile);
}

cairo_font_face_t* textFace(bool bold) {
    cairo_font_face_t* face = bold ? faces().bold : faces().regular;
    if (face == nullptr) throw std::logic_error("words drawn before the text faces were loaded");
    return face;
}

}  // namespace gen
