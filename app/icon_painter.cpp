#include "app/icon_painter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color32.h"
#include "engine/render/png_writer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/ui/piece_snapshot.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

// Each icon pixel is the mean of this many drawn pixels along each side, so
// the 16-pixel icon still shows the piece's outline smooth.
constexpr int kOversample = 4;
constexpr float kMargin = 0.1f;

// A picture of the piece drawn on one ground colour.
std::vector<Color32> Drawn(Transform* piece, int side, Color ground) {
    GameObject* holder = GameObject::Create<RectTransform>("IconPicture");
    auto* picture = holder->AddComponent<Image>();
    auto* snapshot = holder->AddComponent<PieceSnapshot>();
    snapshot->_Picture = picture;
    snapshot->_Resolution = side;
    snapshot->_Ground = ground;
    // The desktop's icons keep a little room round their picture.
    snapshot->_Margin = kMargin;
    std::vector<Color32> pixels;
    if (snapshot->Take(piece)) pixels = picture->sprite->texture->pixels();
    Object::DestroyImmediate(holder);
    return pixels;
}

// A colour times its cover, and the cover: premultiplied, so that pixels
// can be averaged.
struct CoverPixel {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// The piece on a clear ground, from the same drawing on black and on white:
// where the ground shows through by a share s, the white picture is lighter
// by s; what is left of the black picture is the piece's colour times its
// cover.
std::vector<CoverPixel> Matte(const std::vector<Color32>& onBlack,
                              const std::vector<Color32>& onWhite) {
    std::vector<CoverPixel> matte(onBlack.size());
    for (std::size_t i = 0; i < onBlack.size(); ++i) {
        const Color32 dark = onBlack[i];
        const Color32 light = onWhite[i];
        const float through =
            ((light.r - dark.r) + (light.g - dark.g) + (light.b - dark.b)) / (3.0f * 255.0f);
        const float cover = std::clamp(1.0f - through, 0.0f, 1.0f);
        matte[i] = {std::min(dark.r / 255.0f, cover), std::min(dark.g / 255.0f, cover),
                    std::min(dark.b / 255.0f, cover), cover};
    }
    return matte;
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Each block of kOversample x kOversample matte pixels to one icon pixel.
std::vector<Color32> Reduced(const std::vector<CoverPixel>& matte, int size) {
    const int side = size * kOversample;
    std::vector<Color32> icon(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            CoverPixel sum;
            for (int dy = 0; dy < kOversample; ++dy) {
                for (int dx = 0; dx < kOversample; ++dx) {
                    const CoverPixel& p =
                        matte[static_cast<std::size_t>(y * kOversample + dy) * side +
                              x * kOversample + dx];
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                }
            }
            const float cover = sum.a / (kOversample * kOversample);
            const float unpremultiply = sum.a > 0.0f ? 1.0f / sum.a : 0.0f;
            icon[static_cast<std::size_t>(y) * size + x] =
                Color32(Byte(sum.r * unpremultiply), Byte(sum.g * unpremultiply),
                        Byte(sum.b * unpremultiply), Byte(cover));
        }
    }
    return icon;
}

}  // namespace

const std::vector<int>& IconPainter::Sizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::string IconPainter::AssetsFolder() {
    return (std::filesystem::path(Application::dataPath()) / "icons").string();
}

std::string IconPainter::FileName(const std::string& folder, int size) {
    return (std::filesystem::path(folder) / ("marblecast-" + std::to_string(size) + ".png"))
        .string();
}

bool IconPainter::PrepareFolder(const std::string& folder) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (!failure && !std::filesystem::is_directory(folder, failure)) {
        failure = std::make_error_code(std::errc::not_a_directory);
    }
    if (failure) {
        std::fprintf(stderr, "marblecast: cannot write icons into %s: %s\n", folder.c_str(),
                     failure.message().c_str());
        return false;
    }
    return true;
}

IconPainter* IconPainter::Begin(const std::string& folder) {
    GameObject* object = GameObject::Create("IconPainter");
    DontDestroyOnLoad(object);
    auto* painter = object->AddComponent<IconPainter>();
    painter->folder_ = folder;
    return painter;
}

void IconPainter::Update() {
    if (done_) return;
    const GameManager* controller = GameManager::Instance.get();
    if (controller == nullptr || !controller->_UIManager || !controller->_CurrentLevelInfo) return;
    const PieceSnapshot* card = controller->_UIManager->_PiecePicture.get();
    // The card's picture is taken as the finished piece stands presented.
    if (card == nullptr || !card->taken()) return;
    done_ = true;
    written_ = PaintAll(controller->_CurrentLevelInfo->_FilledPiece.get());
    Application::Quit();
}

bool IconPainter::PaintAll(Transform* piece) {
    for (int size : Sizes()) {
        if (!Paint(piece, size)) return false;
    }
    return true;
}

bool IconPainter::Paint(Transform* piece, int size) {
    const int side = size * kOversample;
    const std::vector<Color32> onBlack = Drawn(piece, side, Color(0.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<Color32> onWhite = Drawn(piece, side, Color(1.0f, 1.0f, 1.0f, 1.0f));
    const std::size_t expected = static_cast<std::size_t>(side) * side;
    if (onBlack.size() != expected || onWhite.size() != expected) {
        std::fputs("marblecast: the finished piece could not be drawn offscreen\n", stderr);
        return false;
    }
    const std::string file = FileName(folder_, size);
    if (!PngWriter::Write(file, size, size, Reduced(Matte(onBlack, onWhite), size))) {
        std::fprintf(stderr, "marblecast: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("marblecast: wrote %s\n", file.c_str());
    return true;
}
