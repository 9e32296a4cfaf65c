#include "engine/render/icon_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace engine {

namespace {

std::optional<std::string> Contents(const std::filesystem::path& file, std::string& whyNot) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure)) {
        whyNot = std::filesystem::exists(file, failure) ? "not a file" : "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, failure);
    if (failure || size > IconFile::kLargestFile) {
        whyNot = failure ? failure.message() : "larger than an icon can be";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        whyNot = "cannot be read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<IconPicture> IconFile::Read(const std::filesystem::path& file, std::string& whyNot) {
    const std::optional<std::string> bytes = Contents(file, whyNot);
    if (!bytes) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int length = static_cast<int>(bytes->size());
    int width = 0, height = 0, channels = 0;
    // The header first: a picture too large for an icon is never decoded.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        whyNot = std::string("not a PNG picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width > kLargestSide || height > kLargestSide) {
        whyNot = std::to_string(width) + "x" + std::to_string(height) +
                 " pixels, larger than an icon can be";
        return std::nullopt;
    }
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (decoded == nullptr) {
        whyNot = std::string("damaged PNG picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    IconPicture icon;
    icon.width = width;
    icon.height = height;
    icon.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        icon.pixels[i] =
            Color32(decoded[4 * i], decoded[4 * i + 1], decoded[4 * i + 2], decoded[4 * i + 3]);
    }
    stbi_image_free(decoded);
    return icon;
}

}  // namespace engine
