#pragma once

#include "engine/frontend/DrawCommands.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <array>
#include <map>
#include <optional>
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
    // For a software renderer on a surface of 8-bit channels in 32 bits: clears and rectangles are written
    // into it here. SDL's own fill streams its stores past the cache, which costs block-sized rectangles
    // about ten times a plain loop. Other surfaces are left to SDL.
    void FillDirectlyInto(SDL_Surface* target);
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
    void DrawRects(const engine::frontend::DrawCommandList& list, const engine::frontend::DrawCommand& command);
    // Into the direct target, inside the clip; false when there is none.
    bool FillDirect(const SDL_Rect& rect, SDL_Color color);
    void ForgetGlyphs();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string boldFontPath_;
    bool ttfReady_ = false;
    bool fontUsable_ = false;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<GlyphKey, GlyphPicture> glyphs_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_FRect> rects_;
    SDL_Surface* direct_ = nullptr;
    // Blending one colour over every old channel value, for the last colour blended directly.
    std::array<std::array<Uint32, 256>, 4> mixed_{};
    std::optional<SDL_Color> mixedFor_;
    SDL_Rect clip_{};
    bool clipped_ = false;
};

} // namespace desktop
