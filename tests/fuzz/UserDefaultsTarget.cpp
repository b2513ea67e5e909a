// The user-defaults store as it opens a file of the data folder that anything may have written.
#include "FuzzSupport.h"

#include "Files/PropertyList.h"
#include "Files/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of its own for the run, removed at its end.
class ScratchFolder {
public:
    ScratchFolder()
        : path((std::filesystem::temp_directory_path() / "kz2-defaults-XXXXXX").string())
    {
        kz2::fuzz::require(::mkdtemp(path.data()) != nullptr, "a scratch folder");
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};

const std::string& storePath()
{
    static const ScratchFolder folder;
    static const std::string path = folder.path + "/UserDefaults.plist";
    return path;
}

void removeStore()
{
    std::remove(storePath().c_str());
    std::remove((storePath() + ".unreadable").c_str());
    std::remove((storePath() + eng::UserDefaults::PreviousCopySuffix).c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const std::string_view text = kz2::fuzz::asText(data, size);
    removeStore();
    std::ofstream(storePath(), std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    std::string error;
    const eng::Value parsed = eng::parsePropertyList(text, error);
    eng::UserDefaults store(storePath());
    for (const auto& [key, value] : parsed.asValueMap()) {
        store.getBoolForKey(key);
        store.getIntegerForKey(key);
        store.getFloatForKey(key);
        store.getDoubleForKey(key);
        store.getStringForKey(key);
        store.getDataForKey(key);
    }
    // A value set over whatever the file held survives the write and a fresh read.
    constexpr std::string_view Key = "fuzz-written";
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    store.setDataForKey(Key, bytes);
    kz2::fuzz::require(store.flush(), "the store writes");
    eng::UserDefaults again(storePath());
    kz2::fuzz::require(again.getDataForKey(Key) == bytes, "the written value reads back");
    removeStore();
    return 0;
}
