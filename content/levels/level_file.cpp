#include "content/levels/level_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "content/levels/level_builder.h"
#include "content/levels/level_regions.h"
#include "content/prefabs/ball_palette.h"
#include "content/prefabs/level_dimensions.h"
#include "content/prefabs/level_themes.h"
#include "engine/app/atomic_file.h"
#include "engine/app/json_document.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace {

using Json = engine::JsonDocument::Json;

// Doubles, as the file's value is read: the float nearest 0.1 is a little
// larger than 0.1, so a file asking for exactly 0.1 would be refused.
constexpr double kMinCellSize = 0.1;
// Far beyond any level that fits a phone screen; keeps a damaged file from
// asking for millions of cells.
constexpr std::size_t kMaxPictureSide = 48;
constexpr long long kMaxLevelNumber = 9999;
constexpr double kMaxCellSize = 0.6;
// A bonus level pays a handful; each coin is a trigger in the mould's
// physics, so a damaged file must not ask for a million of them.
constexpr std::size_t kMaxCoins = 50;
// The camera stays near the mould (the largest picture, 48 cells of 0.6 m,
// is framed from about 60 m) and turns at most a full turn either way.
constexpr float kMaxCameraReach = 1000.0f;
constexpr float kMaxCameraAngle = 360.0f;
// The game camera's near plane: anything closer is cut away.
constexpr float kCameraNear = 0.3f;
// Below this share of the screen's width and height the picture is too
// small to pour into.
constexpr float kSmallestPictureShare = 0.1f;
const std::set<std::string> kFields = {"number",  "name",      "product", "flags", "palette",
                                       "picture", "cell_size", "coins",   "theme", "camera"};
const std::set<std::string> kFlags = {"bonus", "special", "custom_design", "liquid"};

// Where things are in the text, so that a message can name the line: the
// parsed value has no positions of its own.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}

    int LineAt(std::size_t offset) const {
        offset = std::min(offset, text_.size());
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + offset, '\n'));
    }
    // Offset of `"key"` used as a key, searched from `from`; npos if absent.
    std::size_t KeyOffset(const std::string& key, std::size_t from = 0) const {
        const std::string quoted = "\"" + key + "\"";
        for (std::size_t at = text_.find(quoted, from); at != std::string_view::npos;
             at = text_.find(quoted, at + 1)) {
            std::size_t next = at + quoted.size();
            while (next < text_.size() && std::isspace(static_cast<unsigned char>(text_[next]))) {
                ++next;
            }
            if (next < text_.size() && text_[next] == ':') return at;
        }
        return std::string_view::npos;
    }
    int KeyLine(const std::string& key, const std::string& parent = "") const {
        std::size_t from = 0;
        if (!parent.empty()) {
            from = KeyOffset(parent);
            if (from == std::string_view::npos) from = 0;
        }
        const std::size_t at = KeyOffset(key, from);
        return at == std::string_view::npos ? 1 : LineAt(at);
    }
    // Line of the index-th element of the array under `key`.
    int ElementLine(const std::string& key, std::size_t index) const {
        const std::size_t keyAt = KeyOffset(key);
        if (keyAt == std::string_view::npos) return 1;
        std::size_t at = text_.find('[', keyAt);
        if (at == std::string_view::npos) return LineAt(keyAt);
        std::size_t element = 0;
        int depth = 0;
        bool startOfElement = true;
        for (++at; at < text_.size(); ++at) {
            const char c = text_[at];
            if (std::isspace(static_cast<unsigned char>(c))) continue;
            if (startOfElement && depth == 0) {
                if (element == index) return LineAt(at);
                startOfElement = false;
            }
            if (c == '"') {
                at = ClosingQuote(at);
                if (at == std::string_view::npos) break;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if ((c == ']' || c == '}') && depth-- == 0) {
                break;
            } else if (c == ',' && depth == 0) {
                ++element;
                startOfElement = true;
            }
        }
        return LineAt(keyAt);
    }

private:
    std::size_t ClosingQuote(std::size_t open) const {
        for (std::size_t at = open + 1; at < text_.size(); ++at) {
            if (text_[at] == '\\') {
                ++at;
            } else if (text_[at] == '"') {
                return at;
            }
        }
        return std::string_view::npos;
    }

    std::string_view text_;
};

// The message quotes keys and names from the file, which may hold any
// character: control characters (a "\n" in a key) become '?', so the
// message stays one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f) c = '?';
    }
    return text;
}

// Collects the first fault; every check after it is skipped.
class Checker {
public:
    Checker(const std::string& fileName, std::string_view text) : file_(fileName), lines_(text) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const TextLines& lines() const { return lines_; }

    void Fail(int line, const std::string& reason) {
        if (failed()) return;
        error_ = OneLine(file_ + ":" + std::to_string(line) + ": " + reason);
    }
    void FailAtKey(const std::string& key, const std::string& reason,
                   const std::string& parent = "") {
        // Finding the line searches the text: once, for the first fault,
        // not again for each of a file's thousands of unknown keys.
        if (failed()) return;
        Fail(lines_.KeyLine(key, parent), reason);
    }

private:
    std::string file_;
    TextLines lines_;
    std::string error_;
};

std::string TypeName(const Json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    const std::string type = value.type_name();
    return (type == "array" || type == "object" ? "an " : "a ") + type;
}

bool Expect(Checker& check, const Json& value, bool typeIsRight, const std::string& key,
            const std::string& wanted, const std::string& parent = "") {
    if (typeIsRight) return true;
    const std::string field = parent.empty() ? key : parent + "." + key;
    check.FailAtKey(key, "field '" + field + "' must be " + wanted + ", not " + TypeName(value),
                    parent);
    return false;
}

void ReadFlags(Checker& check, const Json& flags, LevelData& level) {
    if (!Expect(check, flags, flags.is_object(), "flags", "an object")) return;
    for (const auto& [key, value] : flags.items()) {
        if (!kFlags.count(key)) {
            check.FailAtKey(
                key, "unknown flag '" + key + "' (bonus, special, custom_design, liquid)", "flags");
            return;
        }
        if (!Expect(check, value, value.is_boolean(), key, "true or false", "flags")) return;
        const bool on = value.get<bool>();
        if (key == "bonus") level.bonus = on;
        if (key == "special") level.special = on;
        if (key == "custom_design") level.customDesign = on;
        if (key == "liquid" && on) {
            // The game has no liquid fill yet: such a level could not be played.
            check.FailAtKey(key,
                            "flag 'liquid' cannot be true: liquid levels are not in the game yet",
                            "flags");
            return;
        }
    }
}

void ReadPalette(Checker& check, const Json& palette, LevelData& level) {
    if (!Expect(check, palette, palette.is_object(), "palette", "an object")) return;
    if (palette.empty()) {
        check.FailAtKey("palette", "palette is empty");
        return;
    }
    for (const auto& [key, value] : palette.items()) {
        const int line = check.lines().KeyLine(key, "palette");
        if (key.size() != 1 || key == "." || std::isspace(static_cast<unsigned char>(key[0]))) {
            check.Fail(line, "palette key '" + key + "' must be one character other than '.'");
            return;
        }
        if (!value.is_string()) {
            check.Fail(line,
                       "palette entry '" + key + "' must be a colour name, not " + TypeName(value));
            return;
        }
        const std::string name = value.get<std::string>();
        const std::optional<BallPalette::Entry> entry = BallPalette::Find(name);
        if (!entry) {
            check.Fail(line, "unknown colour '" + name + "' (" + BallPalette::Names() + ")");
            return;
        }
        for (const LevelPaletteEntry& other : level.palette) {
            if (other.colourName == name) {
                check.Fail(line, "colour '" + name + "' is given twice in the palette");
                return;
            }
        }
        level.palette.push_back({key[0], name, entry->colour});
    }
}

void ReadPicture(Checker& check, const Json& picture, LevelData& level) {
    if (!Expect(check, picture, picture.is_array(), "picture", "an array of rows")) return;
    if (picture.empty()) {
        check.FailAtKey("picture", "empty picture: it needs at least one row");
        return;
    }
    if (picture.size() > kMaxPictureSide) {
        check.FailAtKey("picture", "picture has " + std::to_string(picture.size()) +
                                       " rows, at most 48 are allowed");
        return;
    }
    for (std::size_t row = 0; row < picture.size(); ++row) {
        const int line = check.lines().ElementLine("picture", row);
        const std::string where = "picture row " + std::to_string(row + 1) + ": ";
        if (!picture[row].is_string()) {
            check.Fail(line, where + "must be a text, not " + TypeName(picture[row]));
            return;
        }
        const std::string text = picture[row].get<std::string>();
        if (text.size() > kMaxPictureSide) {
            check.Fail(line, where + "has " + std::to_string(text.size()) +
                                 " cells, at most 48 are allowed");
            return;
        }
        if (row > 0 && text.size() != level.picture.front().size()) {
            check.Fail(line, where + "has " + std::to_string(text.size()) + " cells, row 1 has " +
                                 std::to_string(level.picture.front().size()) + " (ragged rows)");
            return;
        }
        for (std::size_t column = 0; column < text.size(); ++column) {
            if (text[column] != '.' && level.PaletteIndexOf(text[column]) < 0) {
                check.Fail(line, where + "unknown colour character '" +
                                     std::string(1, text[column]) + "' at column " +
                                     std::to_string(column + 1));
                return;
            }
        }
        level.picture.push_back(text);
    }
    const bool anyCell = std::any_of(level.picture.begin(), level.picture.end(), [](const auto& r) {
        return r.find_first_not_of('.') != std::string::npos;
    });
    if (!anyCell) check.FailAtKey("picture", "empty picture: every cell is '.'");
}

void CheckPaletteUsed(Checker& check, const LevelData& level) {
    for (const LevelPaletteEntry& entry : level.palette) {
        const bool used =
            std::any_of(level.picture.begin(), level.picture.end(),
                        [&](const auto& r) { return r.find(entry.symbol) != std::string::npos; });
        if (!used) {
            check.Fail(check.lines().KeyLine(std::string(1, entry.symbol), "palette"),
                       "palette colour '" + std::string(1, entry.symbol) + "' (" +
                           entry.colourName + ") is not used in the picture");
            return;
        }
    }
}

// A number a float can hold: a double beyond it has no float to become.
bool FitsAFloat(const Json& value) {
    return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}

std::optional<Vector3> ReadVector(Checker& check, const Json& value, const std::string& key) {
    const bool ok = value.is_array() && value.size() == 3 &&
                    std::all_of(value.begin(), value.end(), FitsAFloat);
    if (!Expect(check, value, ok, key, "an array of three numbers", "camera")) return std::nullopt;
    return Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// Where a point lands on the portrait screen seen from `pose`: x and y
// from -1 to 1 across it, or nothing when it is behind the near plane.
struct ScreenPoint {
    bool inFront = false;
    float x = 0.0f;
    float y = 0.0f;
};

ScreenPoint Project(const LevelCameraPose& pose, Vector3 point) {
    const Quaternion facing = Quaternion::Euler(pose.rotation);
    const Vector3 offset = point - pose.position;
    const float depth = Vector3::Dot(offset, facing * Vector3::forward());
    if (!(depth > kCameraNear)) return {};
    const float halfHeight = std::tan(0.5f * LevelBuilder::kCameraFieldOfView * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * LevelBuilder::kPortraitAspect;
    return {true, Vector3::Dot(offset, facing * Vector3::right()) / (depth * halfWidth),
            Vector3::Dot(offset, facing * Vector3::up()) / (depth * halfHeight)};
}

// A pose that does not show the whole picture, large enough to play, from
// above, makes a level nobody can finish.
void CheckCameraSeesPicture(Checker& check, const LevelData& level) {
    const LevelCameraPose& pose = *level.camera;
    if (!(pose.position.y > LevelDimensions::kWallTop)) {
        check.FailAtKey("camera", "field 'camera' must look down on the mould from above it");
        return;
    }
    const float halfWidth = 0.5f * static_cast<float>(level.columns()) * level.cellSize;
    const float halfDepth = 0.5f * static_cast<float>(level.rows()) * level.cellSize;
    float left = 1.0f, right = -1.0f, bottom = 1.0f, top = -1.0f;
    for (const auto& [x, z, corner] :
         {std::tuple{-1.0f, 1.0f, "top left"}, std::tuple{1.0f, 1.0f, "top right"},
          std::tuple{-1.0f, -1.0f, "bottom left"}, std::tuple{1.0f, -1.0f, "bottom right"}}) {
        const ScreenPoint seen =
            Project(pose, Vector3(x * halfWidth, LevelDimensions::kFloorTop, z * halfDepth));
        if (!seen.inFront || !(std::fabs(seen.x) <= 1.0f && std::fabs(seen.y) <= 1.0f)) {
            check.FailAtKey("camera", std::string("field 'camera' does not show the picture's ") +
                                          corner + " corner on a portrait screen");
            return;
        }
        left = std::min(left, seen.x);
        right = std::max(right, seen.x);
        bottom = std::min(bottom, seen.y);
        top = std::max(top, seen.y);
    }
    // Screen coordinates span 2 across.
    if (right - left < 2.0f * kSmallestPictureShare &&
        top - bottom < 2.0f * kSmallestPictureShare) {
        check.FailAtKey("camera",
                        "field 'camera' is too far: the picture takes less than a tenth of the "
                        "screen");
    }
}

bool WithinReach(Vector3 position) {
    return std::fabs(position.x) <= kMaxCameraReach && std::fabs(position.y) <= kMaxCameraReach &&
           std::fabs(position.z) <= kMaxCameraReach;
}

bool WithinATurn(Vector3 angles) {
    return std::fabs(angles.x) <= kMaxCameraAngle && std::fabs(angles.y) <= kMaxCameraAngle &&
           std::fabs(angles.z) <= kMaxCameraAngle;
}

void ReadCamera(Checker& check, const Json& camera, LevelData& level) {
    if (!Expect(check, camera, camera.is_object(), "camera", "an object")) return;
    for (const std::string key : {"position", "rotation"}) {
        if (!camera.contains(key)) {
            check.FailAtKey("camera", "field 'camera' needs '" + key + "'");
            return;
        }
    }
    const std::optional<Vector3> position = ReadVector(check, camera["position"], "position");
    const std::optional<Vector3> rotation = ReadVector(check, camera["rotation"], "rotation");
    if (!position || !rotation) return;
    if (!WithinReach(*position)) {
        check.FailAtKey("position",
                        "field 'camera.position' must be within 1000 metres of the level",
                        "camera");
        return;
    }
    if (!WithinATurn(*rotation)) {
        check.FailAtKey("rotation",
                        "field 'camera.rotation' must be angles from -360 to 360 degrees",
                        "camera");
        return;
    }
    level.camera = LevelCameraPose{*position, *rotation};
    CheckCameraSeesPicture(check, level);
}

void ReadCoins(Checker& check, const Json& coins, LevelData& level) {
    if (!Expect(check, coins, coins.is_array(), "coins", "an array of [column, row] pairs")) return;
    if (coins.size() > kMaxCoins) {
        check.FailAtKey("coins", "the level has " + std::to_string(coins.size()) +
                                     " coins, at most 50 are allowed");
        return;
    }
    for (const Json& coin : coins) {
        const bool pair = coin.is_array() && coin.size() == 2 && coin[0].is_number_integer() &&
                          coin[1].is_number_integer();
        if (!pair) {
            check.FailAtKey("coins", "each coin must be a [column, row] pair of whole numbers");
            return;
        }
        // Written 1-based like the messages; kept 0-based. Anything out of
        // the picture's range is off it.
        const auto index = [](const Json& v) {
            const long long n = v.get<long long>();
            return n < 1 || n > static_cast<long long>(kMaxPictureSide) ? -1
                                                                        : static_cast<int>(n) - 1;
        };
        const LevelCell cell{index(coin[0]), index(coin[1])};
        if (level.CellAt(cell.column, cell.row) == '.') {
            check.FailAtKey("coins", "coin at column " + coin[0].dump() + ", row " +
                                         coin[1].dump() + " is not on a cell of the picture");
            return;
        }
        level.coins.push_back(cell);
    }
}

void ReadScalars(Checker& check, const Json& root, LevelData& level) {
    const Json& number = root["number"];
    if (!Expect(check, number, number.is_number_integer(), "number", "a whole number")) return;
    const long long value = number.get<long long>();
    level.numberLine = check.lines().KeyLine("number");
    if (value < 1 || value > kMaxLevelNumber) {
        check.FailAtKey("number", "field 'number' must be from 1 to 9999");
        return;
    }
    level.number = static_cast<int>(value);
    for (const std::string key : {"name", "product"}) {
        const Json& value = root[key];
        if (!Expect(check, value, value.is_string(), key, "a text")) return;
        if (value.get<std::string>().empty()) check.FailAtKey(key, "field '" + key + "' is empty");
    }
    if (check.failed()) return;
    level.name = root["name"].get<std::string>();
    level.product = root["product"].get<std::string>();
    if (root.contains("cell_size")) {
        const Json& size = root["cell_size"];
        if (!Expect(check, size, size.is_number(), "cell_size", "a number")) return;
        // Checked as read, before it is narrowed to a float.
        const double metres = size.get<double>();
        if (!(metres >= kMinCellSize && metres <= kMaxCellSize)) {
            check.FailAtKey("cell_size", "field 'cell_size' must be between 0.1 and 0.6 (metres)");
            return;
        }
        level.cellSize = static_cast<float>(metres);
    }
    if (root.contains("theme")) {
        const Json& theme = root["theme"];
        if (!Expect(check, theme, theme.is_string(), "theme", "a text")) return;
        level.theme = theme.get<std::string>();
        if (!LevelThemes::Find(level.theme)) {
            check.FailAtKey("theme",
                            "unknown theme '" + level.theme + "' (" + LevelThemes::Names() + ")");
        }
    }
}

void CheckRegionsHoldBalls(Checker& check, const LevelData& level) {
    for (const LevelRegion& region : LevelRegions::Find(level)) {
        if (region.capacity >= 1) continue;
        const LevelCell first = region.cells.front();
        check.Fail(check.lines().ElementLine("picture", static_cast<std::size_t>(first.row)),
                   "picture row " + std::to_string(first.row + 1) + ": region of '" +
                       std::string(1, level.palette[region.paletteIndex].symbol) + "' at column " +
                       std::to_string(first.column + 1) + " is too small to hold a ball");
        return;
    }
}

void ReadLevel(Checker& check, const Json& root, LevelData& level) {
    if (!root.is_object()) {
        check.Fail(1, "a level file must hold one JSON object");
        return;
    }
    for (const auto& [key, value] : root.items()) {
        if (!kFields.count(key)) check.FailAtKey(key, "unknown field '" + key + "'");
    }
    for (const std::string key : {"number", "name", "product", "palette", "picture"}) {
        if (!root.contains(key)) check.Fail(1, "missing field '" + key + "'");
    }
    if (check.failed()) return;
    ReadScalars(check, root, level);
    if (!check.failed() && root.contains("flags")) ReadFlags(check, root["flags"], level);
    if (!check.failed()) ReadPalette(check, root["palette"], level);
    if (!check.failed()) ReadPicture(check, root["picture"], level);
    if (!check.failed()) CheckPaletteUsed(check, level);
    if (!check.failed() && root.contains("coins")) ReadCoins(check, root["coins"], level);
    if (!check.failed() && root.contains("camera")) ReadCamera(check, root["camera"], level);
    if (!check.failed()) CheckRegionsHoldBalls(check, level);
}

std::string TooLarge(std::uintmax_t bytes) {
    return "the file has " + std::to_string(bytes) + " bytes, more than a level file may (" +
           std::to_string(LevelFile::kLargestFile) + ")";
}

// The parser's message after its "parse error at line L, column C: " prefix;
// the line is given separately.
std::string ParseReason(const std::string& what) {
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

LevelFile::Result LevelFile::Parse(std::string_view text, const std::string& fileName) {
    Checker check(fileName, text);
    if (text.size() > kLargestFile) {
        check.Fail(1, TooLarge(text.size()));
        return {std::nullopt, check.error()};
    }
    Json root;
    const engine::JsonDocument::Result parsed = engine::JsonDocument::Parse(text, root);
    if (!parsed.ok) {
        const std::size_t byte = parsed.errorByte == 0 ? 0 : parsed.errorByte - 1;
        check.Fail(check.lines().LineAt(byte), "bad JSON: " + ParseReason(parsed.error));
        return {std::nullopt, check.error()};
    }
    LevelData level;
    level.fileName = fileName;
    ReadLevel(check, root, level);
    if (check.failed()) return {std::nullopt, check.error()};
    return {std::move(level), ""};
}

namespace {

// Only regular files are level files: a folder, a named pipe or a device is
// said to be not a file, never opened as one.
std::string WhyUnread(const std::filesystem::path& path) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (!std::filesystem::exists(status)) return "no such file";
    if (!std::filesystem::is_regular_file(status)) return "not a file";
    return "cannot be read";
}

}  // namespace

LevelFile::Result LevelFile::Load(const std::filesystem::path& path) {
    // A file too large is refused before a byte of it is read.
    const engine::AtomicFile::ReadResult read = engine::AtomicFile::ReadRegular(path, kLargestFile);
    switch (read.status) {
        case engine::AtomicFile::ReadStatus::Read:
            return Parse(read.contents, path.string());
        case engine::AtomicFile::ReadStatus::TooLarge: {
            std::error_code ignored;
            const std::uintmax_t bytes = std::filesystem::file_size(path, ignored);
            return {std::nullopt, path.string() + ":1: " + TooLarge(bytes)};
        }
        default:
            return {std::nullopt, OneLine(path.string() + ":1: " + WhyUnread(path))};
    }
}
