#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

constexpr float kSlack = 0.01f;
constexpr int kMaxPixelSize = 512;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Greedy wrapping of one paragraph: words stay whole when they fit on a line
// of their own, otherwise they are split between characters.
class ParagraphWrapper {
public:
    ParagraphWrapper(const Font& font, float size, float maxWidth, std::vector<Text::Line>& lines)
        : font_(font), size_(size), maxWidth_(maxWidth), lines_(lines) {}

    bool brokeWord = false;

    void Wrap(const std::string& paragraph) {
        for (const std::string& word : Split(paragraph, ' ')) AddWord(word);
        Flush();
    }

private:
    float Measure(const std::string& text) const { return font_.MeasureLine(text, size_); }

    void AddWord(const std::string& word) {
        const std::string candidate = started_ ? line_ + ' ' + word : word;
        if (Measure(candidate) <= maxWidth_ + kSlack) {
            line_ = candidate;
            started_ = true;
            return;
        }
        if (started_) Flush();
        if (Measure(word) <= maxWidth_ + kSlack) {
            line_ = word;
            started_ = true;
            return;
        }
        BreakWord(word);
    }

    void BreakWord(const std::string& word) {
        brokeWord = true;
        std::size_t pieceStart = 0;
        std::size_t cut = 0;
        while (cut < word.size()) {
            std::size_t next = cut + 1;
            while (next < word.size() && IsContinuationByte(word[next])) ++next;
            const bool fits =
                Measure(word.substr(pieceStart, next - pieceStart)) <= maxWidth_ + kSlack;
            // A character wider than the box still takes a line of its own.
            if (!fits && cut > pieceStart) {
                line_ = word.substr(pieceStart, cut - pieceStart);
                started_ = true;
                Flush();
                pieceStart = cut;
            }
            cut = next;
        }
        line_ = word.substr(pieceStart);
        started_ = true;
    }

    void Flush() {
        lines_.push_back({line_, Measure(line_)});
        line_.clear();
        started_ = false;
    }

    const Font& font_;
    float size_;
    float maxWidth_;
    std::vector<Text::Line>& lines_;
    std::string line_;
    bool started_ = false;
};

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace

Font* Text::ResolveFont() const { return font != nullptr ? font.get() : Font::Default().get(); }

Text::WrapKey Text::MakeWrapKey(const Font& font, float size) const {
    const RectTransform* rect = rectTransform();
    return {&font, text, size, rect != nullptr ? rect->rect().width : 0.0f, horizontalOverflow};
}

std::vector<Text::Line> Text::WrapAll(const Font& font, float size, bool& brokeWord) const {
    WrapKey key = MakeWrapKey(font, size);
    if (key == wrapKey_) {
        brokeWord = wrapBrokeWord_;
        return wrapLines_;
    }
    const float width = key.width;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0.0f;
    std::vector<Line> lines;
    brokeWord = false;
    for (const std::string& paragraph : Split(WithoutCarriageReturns(text), '\n')) {
        if (!wrap) {
            lines.push_back({paragraph, font.MeasureLine(paragraph, size)});
            continue;
        }
        ParagraphWrapper wrapper(font, size, width, lines);
        wrapper.Wrap(paragraph);
        brokeWord = brokeWord || wrapper.brokeWord;
    }
    wrapKey_ = std::move(key);
    wrapLines_ = lines;
    wrapBrokeWord_ = brokeWord;
    return lines;
}

float Text::BlockHeight(const Font& font, std::size_t lineCount, float size) const {
    if (lineCount == 0) return 0.0f;
    const float lineHeight = font.LineHeight(size);
    return lineHeight + static_cast<float>(lineCount - 1) * lineHeight * lineSpacing;
}

std::vector<Text::Line> Text::LayoutLines(float size) const {
    const Font* resolved = ResolveFont();
    if (resolved == nullptr || text.empty()) return {};
    bool brokeWord = false;
    std::vector<Line> lines = WrapAll(*resolved, size, brokeWord);
    const RectTransform* rect = rectTransform();
    if (verticalOverflow == VerticalWrapMode::Truncate && rect != nullptr) {
        const float height = rect->rect().height;
        std::size_t kept = 0;
        while (kept < lines.size() && BlockHeight(*resolved, kept + 1, size) <= height + kSlack) {
            ++kept;
        }
        lines.resize(kept);
    }
    return lines;
}

std::vector<Vector2> Text::LineOrigins(const std::vector<Line>& lines, float size) const {
    const Font* resolved = ResolveFont();
    const RectTransform* rect = rectTransform();
    if (resolved == nullptr || rect == nullptr) return {};
    const Rect area = rect->rect();
    const float across = HorizontalFraction(alignment);
    const float down = VerticalFraction(alignment);
    const float blockHeight = BlockHeight(*resolved, lines.size(), size);
    const float blockTop = area.yMin() + (area.height - blockHeight) * down + blockHeight;
    const float advance = resolved->LineHeight(size) * lineSpacing;
    std::vector<Vector2> origins;
    origins.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float x = area.xMin() + (area.width - lines[i].width) * across;
        const float baseline = blockTop - resolved->Ascent(size) - static_cast<float>(i) * advance;
        origins.push_back({x, baseline});
    }
    return origins;
}

float Text::preferredWidth() const {
    const Font* resolved = ResolveFont();
    if (resolved == nullptr) return 0.0f;
    float widest = 0.0f;
    for (const std::string& paragraph : Split(WithoutCarriageReturns(text), '\n')) {
        widest = std::max(widest, resolved->MeasureLine(paragraph, static_cast<float>(fontSize)));
    }
    return widest;
}

float Text::preferredHeight() const {
    const Font* resolved = ResolveFont();
    if (resolved == nullptr) return 0.0f;
    bool brokeWord = false;
    const float size = static_cast<float>(fontSize);
    return BlockHeight(*resolved, WrapAll(*resolved, size, brokeWord).size(), size);
}

bool Text::Fits(const Font& font, float size) const {
    const RectTransform* rect = rectTransform();
    if (rect == nullptr) return true;
    const Rect area = rect->rect();
    bool brokeWord = false;
    const std::vector<Line> lines = WrapAll(font, size, brokeWord);
    if (brokeWord || BlockHeight(font, lines.size(), size) > area.height + kSlack) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return line.width <= area.width + kSlack; });
}

int Text::resolvedFontSize() const {
    const Font* resolved = ResolveFont();
    if (!resizeTextForBestFit || resolved == nullptr) return fontSize;
    const RectTransform* rect = rectTransform();
    FitKey key{MakeWrapKey(*resolved, 0.0f), rect != nullptr ? rect->rect().height : 0.0f,
               lineSpacing, resizeTextMinSize, resizeTextMaxSize};
    if (key == fitKey_ && fitSize_ >= 0) return fitSize_;
    fitSize_ = SearchBestFit(*resolved);
    fitKey_ = std::move(key);
    return fitSize_;
}

int Text::SearchBestFit(const Font& font) const {
    int low = std::min(resizeTextMinSize, resizeTextMaxSize);
    int high = std::max(resizeTextMinSize, resizeTextMaxSize);
    if (!Fits(font, static_cast<float>(low))) return low;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (Fits(font, static_cast<float>(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

void Text::PopulateMesh(VertexHelper& vh) const {
    Font* resolved = ResolveFont();
    const RectTransform* rect = rectTransform();
    if (resolved == nullptr || rect == nullptr || text.empty()) return;
    const float size = static_cast<float>(resolvedFontSize());
    if (size <= 0.0f) return;
    // Rasterised at the size the glyphs cover on screen.
    const float screenScale = Mathf::Abs(rect->lossyScale().x);
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(size * screenScale)), 1, kMaxPixelSize);
    const std::vector<Line> lines = LayoutLines(size);
    const std::vector<Vector2> origins = LineOrigins(lines, size);
    if (outline) {
        Color shade = outlineColor;
        shade.a *= color.a;
        const Vector2 d = outlineDistance;
        for (const Vector2 offset :
             {Vector2{d.x, d.y}, Vector2{-d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, -d.y}}) {
            AddGlyphs(vh, *resolved, lines, origins, size, pixelSize, offset, shade);
        }
    }
    AddGlyphs(vh, *resolved, lines, origins, size, pixelSize, Vector2::zero(), color);
}

void Text::AddGlyphs(VertexHelper& vh, Font& font, const std::vector<Line>& lines,
                     const std::vector<Vector2>& origins, float size, int pixelSize, Vector2 offset,
                     Color tint) const {
    const Color32 vertexColor(tint);
    const float toLocal = size / static_cast<float>(pixelSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Vector2 pen = origins[i] + offset;
        std::uint32_t previous = 0;
        for (std::uint32_t codepoint : Font::DecodeUtf8(lines[i].text)) {
            if (previous != 0) pen.x += font.Kerning(previous, codepoint, size);
            previous = codepoint;
            const Font::Glyph& glyph = font.GetGlyph(codepoint, pixelSize);
            if (glyph.texture != nullptr) {
                vh.SetTexture(glyph.texture);
                vh.AddQuad(pen + Vector2{glyph.x0, glyph.y0} * toLocal,
                           pen + Vector2{glyph.x1, glyph.y1} * toLocal, glyph.uv.min(),
                           glyph.uv.max(), vertexColor);
            }
            pen.x += font.Advance(codepoint, size);
        }
    }
}

}  // namespace engine
