// The built-in resource readers: the text of a resource file read as a
// record, and the save cipher settings, which are one. The input becomes the
// file, in an assets folder of the target's own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/resources.h"
#include "game/persistence/encryptor_class.h"
#include "tests/fuzz/fuzz_support.h"

using namespace engine;
using namespace game;

namespace {

// Every kind of field a resource record may hold.
struct ProbeRecord {
    struct Entry {
        std::string _Name;
        float _Weight = 0.0f;
        std::vector<int> _Counts;
        template <class V>
        void Fields(V& v) {
            v("_Name", _Name);
            v("_Weight", _Weight);
            v("_Counts", _Counts);
        }
    };
    bool _Enabled = false;
    int _Level = 0;
    std::int64_t _Wide = 0;
    double _Ratio = 0.0;
    std::string key;
    std::string iv;
    Entry _Entry;
    std::vector<Entry> _Entries;
    std::vector<std::vector<std::string>> _Table;
    template <class V>
    void Fields(V& v) {
        v("_Enabled", _Enabled);
        v("_Level", _Level);
        v("_Wide", _Wide);
        v("_Ratio", _Ratio);
        v("key", key);
        v("iv", iv);
        v("_Entry", _Entry);
        v("_Entries", _Entries);
        v("_Table", _Table);
    }
};

// The cipher settings' own fields, read the way any resource record is.
struct CipherFields {
    std::string key;
    std::string iv;
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("iv", iv);
    }
};

const std::filesystem::path& AssetsFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marblecast-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) std::abort();
        std::filesystem::path assets = made;
        std::filesystem::create_directories(assets / "resources");
        ApplicationOptions options;
        options.assetsDir = assets.string();
        Application::UseFolders(options);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(AssetsFolder(), ignored);
        });
        return assets;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SilenceLog();
    const std::filesystem::path file = AssetsFolder() / "resources" / "SaveCipher.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Resources::Load<ProbeRecord>("SaveCipher");
    EncryptorClass::_Key.clear();
    EncryptorClass::_IV.clear();
    const bool loaded = EncryptorClass::LoadSettings();
    // Settings are taken only when both have the lengths the cipher needs,
    // and they are what the text holds (other fields may be of any shape).
    FUZZ_CHECK(loaded == EncryptorClass::hasSettings());
    if (loaded) {
        const std::optional<CipherFields> fields = Resources::Load<CipherFields>("SaveCipher");
        FUZZ_CHECK(fields && fields->key == EncryptorClass::_Key &&
                   fields->iv == EncryptorClass::_IV);
    }
    return 0;
}
