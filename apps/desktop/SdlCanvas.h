#pragma once

#include "engine/frontend/DrawCommands.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace desktop {

// Where the font comes from: DejaVu Sans Mono of fonts-dejavu-core. The engine lays texts out with a fixed
// advance of 0.6 em, which is this face's own (0.602), so letters sit evenly where the layout put them.
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Carries out drawing commands on an SDL renderer. Texts are drawn one character at a time with DejaVu Sans Mono
// through SDL_ttf, each character's picture made once per size and kept; without the font file every
// character is a hollow box (and one log line says why).
class SdlCanvas {
public:
    SdlCanvas(SDL_Renderer* renderer, std::string fontPath = kFontPath,
              std::string boldFontPath = kBoldFontPath);
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the whole window black (the bars), then draws the list.
    void Draw(const engine::frontend::DrawCommandList& list);
    bool hasFont() const { return fontUsable_; }

private:
    struct GlyphPicture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    using FontKey = std::tuple<int, bool, bool>;               // pixel size, bold, italic
    using GlyphKey = std::tuple<std::string, int, bool, bool>; // character, then the font

    TTF_Font* Font(int size, bool bold, bool italic);
    const GlyphPicture* Glyph(const engine::frontend::DrawCommand& command, int size);
    void DrawGlyph(const engine::frontend::DrawCommand& command);
    void DrawHollowBox(const engine::frontend::DrawCommand& command);
    void DrawTriangles(const engine::frontend::DrawCommandList& list,
                       const engine::frontend::DrawCommand& command);
    void ForgetGlyphs();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string boldFontPath_;
    bool ttfReady_ = false;
    bool fontUsable_ = false;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<GlyphKey, GlyphPicture> glyphs_;
    std::vector<SDL_Vertex> vertices_;
};

} // namespace desktop
