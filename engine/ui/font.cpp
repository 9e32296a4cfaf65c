#include "engine/ui/font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/debug.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {
#pragma GCC diagnostic pop

namespace {

constexpr int kPageSize = 1024;
// Fonts larger than this are not fonts this game ships.
constexpr std::uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;

const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};

struct DefaultFontState {
    std::string configuredPath;
    std::shared_ptr<Font> font;
    bool looked = false;
};

DefaultFontState& DefaultState() {
    static DefaultFontState state;
    return state;
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Metrics in font units, looked up once: text is measured every frame.
    std::unordered_map<std::uint32_t, int> advances;
    std::unordered_map<std::uint64_t, int> kerning;

    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }

    int AdvanceUnits(std::uint32_t codepoint) {
        auto [entry, added] = advances.try_emplace(codepoint, 0);
        if (added) {
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(codepoint), &entry->second,
                                       &bearing);
        }
        return entry->second;
    }

    int KerningUnits(std::uint32_t left, std::uint32_t right) {
        const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
        auto [entry, added] = kerning.try_emplace(key, 0);
        if (added) {
            entry->second = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left),
                                                          static_cast<int>(right));
        }
        return entry->second;
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    if (error || bytes == 0 || bytes > kMaxFontBytes) {
        Debug::LogError("Font: cannot read '" + path + "'" + (error ? ": " + error.message() : ""));
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (!file || impl->data.size() < 12 || offset < 0 ||
        stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
        Debug::LogError("Font: '" + path + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->impl_ = std::move(impl);
    return font;
}

void Font::SetDefaultFontPath(std::string path) {
    DefaultFontState& state = DefaultState();
    state.configuredPath = std::move(path);
    state.font.reset();
    state.looked = false;
}

std::string Font::ResolveDefaultFontPath() {
    const DefaultFontState& state = DefaultState();
    if (!state.configuredPath.empty()) return state.configuredPath;
    if (const char* fromEnvironment = std::getenv("MARBLECAST_FONT")) {
        if (IsFile(fromEnvironment)) return fromEnvironment;
    }
    for (const char* candidate : kSystemFonts) {
        if (IsFile(candidate)) return candidate;
    }
    return {};
}

std::shared_ptr<Font> Font::Default() {
    DefaultFontState& state = DefaultState();
    if (state.looked) return state.font;
    state.looked = true;
    const std::string path = ResolveDefaultFontPath();
    if (path.empty()) {
        Debug::LogError(
            "Font: no default font found (install fonts-dejavu-core or set a font path)");
        return nullptr;
    }
    state.font = Load(path);
    return state.font;
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }

float Font::Descent(float size) const { return impl_->descent * impl_->Scale(size); }

float Font::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(std::uint32_t codepoint, float size) const {
    return impl_->AdvanceUnits(codepoint) * impl_->Scale(size);
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, float size) const {
    return impl_->KerningUnits(left, right) * impl_->Scale(size);
}

float Font::MeasureLine(std::string_view utf8, float size) const {
    int units = 0;
    std::uint32_t previous = 0;
    for (std::uint32_t codepoint : DecodeUtf8(utf8)) {
        if (previous != 0) units += impl_->KerningUnits(previous, codepoint);
        units += impl_->AdvanceUnits(codepoint);
        previous = codepoint;
    }
    return units * impl_->Scale(size);
}

void Font::NewPage() {
    auto page = std::make_shared<Texture2D>(kPageSize, kPageSize, Color32{255, 255, 255, 0});
    page->name = "font atlas";
    pages_.push_back(std::move(page));
    shelfX_ = 0;
    shelfY_ = 0;
    shelfHeight_ = 0;
}

bool Font::Pack(int width, int height, int& x, int& y) {
    if (width > kPageSize || height > kPageSize) return false;
    if (pages_.empty()) NewPage();
    if (shelfX_ + width > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kPageSize) {
        NewPage();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    const auto key = std::make_pair(codepoint, pixelSize);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    Glyph& glyph = glyphs_[key];

    const float scale = impl_->Scale(static_cast<float>(pixelSize));
    const int glyphIndex = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    int left = 0, top = 0, right = 0, bottom = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyphIndex, scale, scale, &left, &top, &right, &bottom);
    const int width = right - left;
    const int height = bottom - top;
    // One pixel of padding keeps bilinear sampling from bleeding neighbours.
    int x = 0, y = 0;
    if (width <= 0 || height <= 0 || !Pack(width + 2, height + 2, x, y)) return glyph;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), width, height, width, scale, scale,
                          glyphIndex);
    Texture2D& page = *pages_.back();
    // The bitmap runs top-down; texture rows run bottom-up.
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned char alpha = coverage[static_cast<std::size_t>(row) * width + column];
            page.SetPixel(x + 1 + column, y + height - row, Color32{255, 255, 255, alpha});
        }
    }
    page.Apply();
    glyph.texture = &page;
    glyph.uv = Rect(static_cast<float>(x + 1) / kPageSize, static_cast<float>(y + 1) / kPageSize,
                    static_cast<float>(width) / kPageSize, static_cast<float>(height) / kPageSize);
    glyph.x0 = static_cast<float>(left);
    glyph.x1 = static_cast<float>(right);
    glyph.y0 = static_cast<float>(-bottom);
    glyph.y1 = static_cast<float>(-top);
    return glyph;
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view text) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::vector<std::uint32_t> codepoints;
    codepoints.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || i + length > text.size()) {
            codepoints.push_back(kReplacement);
            ++i;
            continue;
        }
        std::uint32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            codepoints.push_back(kReplacement);
            ++i;
            continue;
        }
        codepoints.push_back(codepoint);
        i += static_cast<std::size_t>(length);
    }
    return codepoints;
}

}  // namespace engine
