/*
 * Paints a list of draw commands, in order, through an SDL renderer. Draw sends each command to a
 * painter for fills, clips, triangles, rectangles or glyphs, and later commands cover earlier
 * ones. Glyph pictures and open fonts are cached between frames, and the renderer must outlive the
 * canvas because the pictures are its textures. When FillDirectlyInto has named a suitable
 * surface, fills and rectangles are written straight into its pixels, so the clip is tracked here
 * as well as in SDL. Painters that change the blend mode set it back to blending when they finish.
 */
#include "SdlCanvas.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace desktop {
namespace {

using engine::frontend::DrawCommand;
using engine::frontend::DrawCommandList;

// A resizing window asks for many sizes; past these the pictures are made afresh.
constexpr std::size_t kMaxGlyphs = 6000;
constexpr std::size_t kMaxFonts = 48;
// Larger text reuses the 600 picture stretched: a size of 900 gives a scale of 1.5 in DrawGlyph.
constexpr int kMaxFontSize = 600;

// Out-of-range channels are clamped first, so 1.2 gives 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Vertex MakeVertex(const engine::Vector2& at, const SDL_Color& color, float u, float v) {
    return SDL_Vertex{{at.x, at.y}, color, {u, v}};
}

} // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string fontPath, std::string boldFontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), boldFontPath_(std::move(boldFontPath)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    std::error_code error;
    // Passing an error code makes an unreadable path count as missing instead of throwing.
    fontUsable_ = ttfReady_ && std::filesystem::is_regular_file(fontPath_, error);
    if (!ttfReady_) {
        engine::Log::Error(
            engine::Format("Text cannot be drawn: SDL_ttf did not start ({0})", TTF_GetError()));
    } else if (!fontUsable_) {
        engine::Log::Error(engine::Format("Font file \"{0}\" is missing; texts are drawn as boxes "
                                          "(install fonts-dejavu-core)",
                                          fontPath_));
    }
}

SdlCanvas::~SdlCanvas() {
    // Pictures and fonts must go before TTF_Quit, as a font cannot be closed once SDL_ttf has
    // stopped.
    ForgetGlyphs();
    for (const auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

// Any GlyphPicture pointer handed out earlier is invalid after this.
void SdlCanvas::ForgetGlyphs() {
    for (const auto& [key, glyph] : glyphs_) {
        SDL_DestroyTexture(glyph.texture);
    }
    glyphs_.clear();
}

// Returns a cached or newly opened font, or null when texts have to be drawn as boxes. The font
// belongs to the cache and a later call may close it, so it must not be kept.
TTF_Font* SdlCanvas::Font(int size, bool bold, bool italic) {
    if (!fontUsable_) {
        return nullptr;
    }
    const FontKey key{size, bold, italic};
    if (const auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    // A full cache is emptied whole instead of dropping single entries; what is still in use is
    // opened again on demand.
    if (fonts_.size() >= kMaxFonts) {
        ForgetGlyphs();
        for (const auto& [old, font] : fonts_) {
            TTF_CloseFont(font);
        }
        fonts_.clear();
    }
    std::error_code error;
    const bool boldFile = bold && std::filesystem::is_regular_file(boldFontPath_, error);
    TTF_Font* font = TTF_OpenFont((boldFile ? boldFontPath_ : fontPath_).c_str(), size);
    if (font == nullptr) {
        engine::Log::Error(engine::Format("Font \"{0}\" did not open ({1}); texts are drawn as boxes",
                                          fontPath_, TTF_GetError()));
        // One failure turns fonts off for good, so the error is logged once and not on every
        // glyph. Pictures already cached are still found by Glyph.
        fontUsable_ = false;
        return nullptr;
    }
    int style = TTF_STYLE_NORMAL;
    // Without a bold file the weight is imitated by SDL_ttf; with one, adding the style would
    // thicken it twice.
    if (bold && !boldFile) {
        style |= TTF_STYLE_BOLD;
    }
    if (italic) {
        style |= TTF_STYLE_ITALIC;
    }
    TTF_SetFontStyle(font, style);
    fonts_[key] = font;
    return font;
}

const SdlCanvas::GlyphPicture* SdlCanvas::Glyph(const DrawCommand& command, int size) {
    // Colour is not part of the key: pictures are made in white and tinted when drawn, so one
    // picture serves all colours.
    const GlyphKey key{command.text, size, command.bold, command.italic};
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return &it->second;
    }
    TTF_Font* font = Font(size, command.bold, command.italic);
    if (font == nullptr) {
        return nullptr;
    }
    if (glyphs_.size() >= kMaxGlyphs) {
        // Emptied before the new picture is added, so the entry returned below survives.
        ForgetGlyphs();
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, command.text.c_str(), SDL_Color{255, 255, 255, 255});
    GlyphPicture picture;
    if (surface != nullptr) {
        picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        picture.width = surface->w;
        picture.height = surface->h;
        SDL_FreeSurface(surface);
        if (picture.texture != nullptr) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A character the font cannot draw is kept as "no picture", so it is not asked for every frame.
    return &glyphs_.emplace(key, picture).first->second;
}

void SdlCanvas::DrawHollowBox(const DrawCommand& command) {
    const SDL_Color color{ToByte(command.color.r), ToByte(command.color.g), ToByte(command.color.b),
                          ToByte(command.color.a)};
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FPoint points[5];
    for (int i = 0; i < 4; ++i) {
        // Inset a little, so neighbouring boxes stay apart.
        const engine::Vector2 centre = (command.corners[0] + command.corners[2]) / 2;
        // Corners 0 and 2 are opposite, so their mean is the centre. A box 20 pixels wide is
        // outlined 14 wide.
        const engine::Vector2 p = centre + (command.corners[i] - centre) * 0.7f;
        points[i] = {p.x, p.y};
    }
    // Repeating the first point closes the outline.
    points[4] = points[0];
    SDL_RenderDrawLinesF(renderer_, points, 5);
}

void SdlCanvas::DrawGlyph(const DrawCommand& command) {
    const int size = std::clamp(static_cast<int>(std::lround(command.pixelSize)), 1, kMaxFontSize);
    const GlyphPicture* picture = Glyph(command, size);
    // No entry means there is no usable font, which gives a box; an entry without a texture means
    // this character has no picture, which draws nothing.
    if (picture == nullptr) {
        DrawHollowBox(command);
        return;
    }
    if (picture->texture == nullptr) {
        return;
    }
    // The character's picture, at the asked size, centred in its box and turned with it.
    const engine::Vector2 centre = (command.corners[0] + command.corners[2]) / 2;
    // Corner 0 is the start of both edges: corner 3 gives the reading direction and corner 1 the
    // upward one.
    engine::Vector2 across = command.corners[3] - command.corners[0];
    engine::Vector2 up = command.corners[1] - command.corners[0];
    // The tiny minimum keeps a collapsed box from dividing by zero.
    const float acrossLength = std::max(across.magnitude(), 1e-6f);
    const float upLength = std::max(up.magnitude(), 1e-6f);
    // Makes up for rounding and clamping the size: 20.4 uses the picture for 20, enlarged by 1.02.
    const float scale = command.pixelSize / static_cast<float>(size);
    // Both vectors become half the picture's extent, so a picture 30 wide at scale 1 gives a
    // length of 15.
    across = across * (static_cast<float>(picture->width) * scale / 2 / acrossLength);
    up = up * (static_cast<float>(picture->height) * scale / 2 / upLength);
    const SDL_Color color{ToByte(command.color.r), ToByte(command.color.g), ToByte(command.color.b),
                          ToByte(command.color.a)};
    // Screen y grows downwards, so upright text has a negative up.y. With centre (100, 50), across
    // (15, 0) and up (0, -10), the box starts at (85, 40) and measures 30 by 20.
    if (std::abs(across.y) < 1e-3f && std::abs(up.x) < 1e-3f && across.x > 0 && up.y < 0) {
        // Upright, as nearly every text is: a plain copy costs the software renderer far less than two
        // textured triangles.
        const SDL_FRect box{centre.x - across.x, centre.y + up.y, 2 * across.x, -2 * up.y};
        SDL_SetTextureColorMod(picture->texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(picture->texture, color.a);
        SDL_RenderCopyF(renderer_, picture->texture, nullptr, &box);
        return;
    }
    // The vertices carry the colour here, so the tint left by an upright copy of the same picture
    // is set back to neutral.
    SDL_SetTextureColorMod(picture->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture->texture, 255);
    // Texture rows run from the top, so the lower corners take v = 1 and the upper ones v = 0.
    const SDL_Vertex quad[4]{
        MakeVertex(centre - across - up, color, 0, 1), MakeVertex(centre - across + up, color, 0, 0),
        MakeVertex(centre + across + up, color, 1, 0), MakeVertex(centre + across - up, color, 1, 1)};
    static constexpr int kIndices[6]{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, picture->texture, quad, 4, kIndices, 6);
}

void SdlCanvas::DrawTriangles(const DrawCommandList& list, const DrawCommand& command) {
    vertices_.resize(command.count);
    for (std::size_t i = 0; i < command.count; ++i) {
        const engine::frontend::Vertex& v = list.vertices[command.first + i];
        vertices_[i] = SDL_Vertex{{v.x, v.y}, {v.r, v.g, v.b, v.a}, {0, 0}};
    }
    // Blending costs the software renderer a scratch picture per triangle; opaque ones need none.
    SDL_SetRenderDrawBlendMode(renderer_, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // With no index list, each three vertices in turn form a triangle.
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Accepts only surfaces of 4 bytes per pixel with full 8-bit red, green and blue, which the pixel
// arithmetic in FillDirect assumes; anything else, or null, goes back to drawing through SDL. The
// surface is not owned and must outlive its use here. The mixing table is dropped because its
// values are already shifted for the former format.
void SdlCanvas::FillDirectlyInto(SDL_Surface* target) {
    mixedFor_.reset();
    const bool plain = target != nullptr && target->format->BytesPerPixel == 4 && target->format->Rloss == 0 &&
                       target->format->Gloss == 0 && target->format->Bloss == 0;
    direct_ = plain ? target : nullptr;
}

// False means only that there is no direct surface and the caller must draw through SDL. A
// rectangle that is clipped away, empty or fully transparent counts as done.
bool SdlCanvas::FillDirect(const SDL_Rect& rect, SDL_Color color) {
    if (direct_ == nullptr) {
        return false;
    }
    SDL_Rect area{0, 0, direct_->w, direct_->h};
    // Writing to memory bypasses SDL's clip, so the copy kept by Draw is applied by hand.
    if (clipped_ && !SDL_IntersectRect(&area, &clip_, &area)) {
        return true;
    }
    SDL_Rect inside;
    if (!SDL_IntersectRect(&area, &rect, &inside) || color.a == 0) {
        return true;
    }
    SDL_RenderFlush(renderer_); // whatever SDL still holds goes first
    const SDL_PixelFormat& f = *direct_->format;
    const auto row = [&](int y) {
        // The pitch counts bytes, so the row is found before the cast; inside.x counts pixels and
        // is added after it.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(direct_->pixels) + y * direct_->pitch) + inside.x;
    };
    if (color.a == 255) {
        const Uint32 pixel = SDL_MapRGBA(&f, color.r, color.g, color.b, 255);
        for (int y = inside.y; y < inside.y + inside.h; ++y) {
            std::fill_n(row(y), inside.w, pixel);
        }
        return true;
    }
    // Source over: each channel moves toward the colour by its alpha, and the alpha covers what was there.
    // One rectangle has one colour, so each channel's result for every old value is looked up.
    const Uint32 a = color.a;
    // The table is rebuilt only when the colour changes, so a run of rectangles of one colour
    // shares it.
    if (!mixedFor_ || mixedFor_->r != color.r || mixedFor_->g != color.g || mixedFor_->b != color.b ||
        mixedFor_->a != color.a) {
        const Uint8 sources[4]{color.r, color.g, color.b, 255};
        const Uint32 shifts[4]{f.Rshift, f.Gshift, f.Bshift, f.Ashift};
        for (int c = 0; c < 4; ++c) {
            for (Uint32 d = 0; d < 256; ++d) {
                const Uint32 value =
                    c < 3 ? (sources[c] * a + d * (255 - a) + 127) / 255 : a + d * (255 - a) / 255;
                // Stored already in place, so the pixel loop only has to combine the entries.
                mixed_[c][d] = value << shifts[c];
            }
        }
        mixedFor_ = color;
    }
    const auto& mixed = mixed_;
    // A format without alpha has no bits for the fourth row, which would otherwise spill into
    // another channel.
    const bool alpha = f.Amask != 0;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        Uint32* p = row(y);
        for (int x = 0; x < inside.w; ++x) {
            const Uint32 d = p[x];
            Uint32 out = mixed[0][(d >> f.Rshift) & 0xff] | mixed[1][(d >> f.Gshift) & 0xff] |
                         mixed[2][(d >> f.Bshift) & 0xff];
            if (alpha) {
                out |= mixed[3][(d >> f.Ashift) & 0xff];
            }
            p[x] = out;
        }
    }
    return true;
}

void SdlCanvas::DrawRects(const DrawCommandList& list, const DrawCommand& command) {
    const std::size_t end = command.first + command.count;
    if (direct_ != nullptr) {
        for (std::size_t i = command.first; i < end; ++i) {
            const engine::frontend::FilledRect& r = list.rects[i];
            const int x0 = static_cast<int>(std::lround(r.x));
            const int y0 = static_cast<int>(std::lround(r.y));
            // Edges are rounded, not widths, so neighbours meet without gap or overlap: x 10.4
            // with width 5.3 covers 10 up to 16, and a rectangle starting at 15.7 begins at 16.
            FillDirect({x0, y0, static_cast<int>(std::lround(r.x + r.width)) - x0,
                        static_cast<int>(std::lround(r.y + r.height)) - y0},
                       {r.r, r.g, r.b, r.a});
        }
        return;
    }
    for (std::size_t i = command.first; i < end;) {
        // A run of one colour (a block's rim bands, a row of like blocks) goes in one call.
        const engine::frontend::FilledRect& first = list.rects[i];
        rects_.clear();
        // The first rectangle matches itself, so i moves on at least once per pass and the outer
        // loop ends.
        for (; i < end; ++i) {
            const engine::frontend::FilledRect& r = list.rects[i];
            if (r.r != first.r || r.g != first.g || r.b != first.b || r.a != first.a) {
                break;
            }
            rects_.push_back(SDL_FRect{r.x, r.y, r.width, r.height});
        }
        SDL_SetRenderDrawBlendMode(renderer_, first.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, first.r, first.g, first.b, first.a);
        SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::Draw(const DrawCommandList& list) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Kept in step with SDL's clip, so that a clip from the previous list cannot cut this one.
    clipped_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Parts that no command covers stay black, whatever the previous frame held.
    SDL_RenderClear(renderer_);
    for (const DrawCommand& command : list.commands) {
        switch (command.kind) {
        case DrawCommand::Kind::Fill: {
            // A clear replaces what was there, opaque as a screen is; blending it would cost the software
            // renderer every pixel.
            const SDL_Rect rect{command.rect.x, command.rect.y, command.rect.width, command.rect.height};
            const SDL_Color color{ToByte(command.color.r), ToByte(command.color.g), ToByte(command.color.b), 255};
            if (FillDirect(rect, color)) {
                break;
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer_, &rect);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
        case DrawCommand::Kind::Clip: {
            // Negative sizes become 0, an empty clip.
            const SDL_Rect rect{command.rect.x, command.rect.y, std::max(command.rect.width, 0),
                                std::max(command.rect.height, 0)};
            SDL_RenderSetClipRect(renderer_, &rect);
            // Recorded for FillDirect, which does not see SDL's clip; the two must change
            // together.
            clip_ = rect;
            clipped_ = true;
            break;
        }
        case DrawCommand::Kind::Triangles:
            DrawTriangles(list, command);
            break;
        case DrawCommand::Kind::Rects:
            DrawRects(list, command);
            break;
        case DrawCommand::Kind::Glyph:
            DrawGlyph(command);
            break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

} // namespace desktop
