#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// A label: UTF-8 text in a TrueType font, wrapped to its rectangle and placed
// by `alignment`. Sizes are in canvas units (the reference resolution);
// glyphs are rasterised at the screen size they end up at, so they stay
// sharp. An outline draws the text four more times, offset diagonally by
// `outlineDistance`, in `outlineColor`, underneath.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    // Truncate drops the lines that do not fit in the rectangle.
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    // Null uses Font::Default().
    std::shared_ptr<Font> font;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    // Picks the largest size in [min, max] at which the text fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool outline = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 outlineDistance{1.0f, -1.0f};

    // Width of the longest line unwrapped, and the height of the text
    // wrapped to the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // The size drawn at, after best fit.
    int resolvedFontSize() const;

    struct Line {
        std::string text;
        float width = 0.0f;
    };
    // The lines as laid out in the current rectangle at `size`.
    std::vector<Line> LayoutLines(float size) const;
    // Where each line's pen starts (baseline, left end), in local units.
    std::vector<Vector2> LineOrigins(const std::vector<Line>& lines, float size) const;

    void PopulateMesh(VertexHelper& vh) const override;

private:
    Font* ResolveFont() const;
    // Every line at `size`, wrapped but not truncated; `brokeWord` tells
    // whether a word had to be split because it was wider than the box.
    std::vector<Line> WrapAll(const Font& font, float size, bool& brokeWord) const;
    float BlockHeight(const Font& font, std::size_t lineCount, float size) const;
    bool Fits(const Font& font, float size) const;
    int SearchBestFit(const Font& font) const;
    // The last wrapping and best-fit results: labels are laid out every frame
    // but rarely change.
    struct WrapKey {
        const Font* font = nullptr;
        std::string text;
        float size = 0.0f;
        float width = 0.0f;
        HorizontalWrapMode mode = HorizontalWrapMode::Wrap;
        bool operator==(const WrapKey&) const = default;
    };
    struct FitKey {
        WrapKey wrap;
        float height = 0.0f;
        float lineSpacing = 0.0f;
        int minSize = 0;
        int maxSize = 0;
        bool operator==(const FitKey&) const = default;
    };
    WrapKey MakeWrapKey(const Font& font, float size) const;

    mutable WrapKey wrapKey_;
    mutable std::vector<Line> wrapLines_;
    mutable bool wrapBrokeWord_ = false;
    mutable FitKey fitKey_;
    mutable int fitSize_ = -1;

    void AddGlyphs(VertexHelper& vh, Font& font, const std::vector<Line>& lines,
                   const std::vector<Vector2>& origins, float size, int pixelSize, Vector2 offset,
                   Color tint) const;
};

}  // namespace engine
