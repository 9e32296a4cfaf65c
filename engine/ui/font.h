#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture2d.h"
#include "engine/ui/rect.h"

namespace engine {

// A TrueType font read from a file. Glyphs are rasterised on demand at the
// pixel size they are drawn at and packed into atlas textures (white, the
// coverage in alpha, so vertex colours tint them). Metrics are available at
// any size. The default font is looked for at run time: the path given to
// SetDefaultFontPath, else $MARBLECAST_FONT, else DejaVu Sans from the system.
class Font {
public:
    struct Glyph {
        // Atlas page (null for blank glyphs such as spaces).
        const Texture2D* texture = nullptr;
        Rect uv;
        // Box relative to the pen on the baseline, y up, in pixels at the
        // size it was rasterised at.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    ~Font();

    // Null (with one log line) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Default();
    static void SetDefaultFontPath(std::string path);
    // The file Default() reads; empty when none is found.
    static std::string ResolveDefaultFontPath();

    const std::string& path() const { return path_; }

    // Metrics at `size` (the em size in any unit).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(std::uint32_t codepoint, float size) const;
    float Kerning(std::uint32_t left, std::uint32_t right, float size) const;
    // Width of one line of UTF-8 text (no line breaks considered).
    float MeasureLine(std::string_view utf8, float size) const;

    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return pages_; }

    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

private:
    struct Impl;
    Font() = default;
    bool Pack(int width, int height, int& x, int& y);
    void NewPage();

    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::map<std::pair<std::uint32_t, int>, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
