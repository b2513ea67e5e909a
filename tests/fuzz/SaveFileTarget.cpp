// A save file of the progress and inventory kind. The first byte picks what the rest is: the file's
// bytes as they lie on the disk, or the text inside, enciphered here under the file's token so that
// the reader gets past its cipher.
#include "FuzzSupport.h"

#include "Files/PropertyList.h"
#include "Managers/ScoreLists.h"
#include "Storage/EncryptedValueMap.h"
#include "Storage/SaveFiles.h"
#include "Storage/Xxtea.h"
#include "Utils/Random.h"

#include <map>

namespace {

constexpr const char* FileName = "progress.evm";
constexpr const char* Token = "0123456789abcdef0123456789abcdef";
// Any other first byte, and an empty input with its mode 0, means raw file bytes.
constexpr std::uint8_t PlainTextMode = 1;

// Stands in for the disk and the token store with two maps, so a run touches no real files. The
// maps are public so that the entry point can plant a save before it is opened.
class MemorySaveFiles : public kz2::SaveFiles {
public:
    std::string folder() override { return "/saves/"; }
    eng::StoredRead read(const std::string& path) override
    {
        // Looks up with find, as indexing would create an empty file for a path that was only
        // read.
        const auto found = files.find(path);
        if (found == files.end()) {
            return {};
        }
        return {eng::StoredRead::Outcome::Read, found->second, {}};
    }
    bool writeAndSync(const std::string& path, std::span<const std::uint8_t> bytes) override
    {
        files[path].assign(bytes.begin(), bytes.end());
        return true;
    }
    // Works as a rename that overwrites the target. Adding the target to the map leaves the found
    // iterator valid, so its bytes can still be moved before the old entry is erased.
    bool replace(const std::string& from, const std::string& to) override
    {
        const auto found = files.find(from);
        if (found == files.end()) {
            return false;
        }
        files[to] = std::move(found->second);
        files.erase(from);
        return true;
    }
    void remove(const std::string& path) override { files.erase(path); }
    // Renames through replace, so "progress.evm" becomes "progress.evm.unreadable" and an earlier
    // file of that name is overwritten. A missing file gives an empty path and sets the problem;
    // on success the problem is left as it was.
    std::string setAside(const std::string& path, std::string& problem) override
    {
        std::string aside = path + ".unreadable";
        if (!replace(path, aside)) {
            problem = "no such file";
            return {};
        }
        return aside;
    }
    std::string token(const std::string& key) override
    {
        // An unknown key reads as an empty string, the same answer as for a token that was erased.
        const auto found = tokens.find(key);
        return found == tokens.end() ? std::string() : found->second;
    }
    std::string previousToken(const std::string&) override { return {}; }
    bool storeTokens(std::span<const std::pair<std::string, std::string>> pairs) override
    {
        for (const auto& [key, value] : pairs) {
            // An empty value deletes the token, so the map holds no empty ones put there by this
            // method.
            if (value.empty()) {
                tokens.erase(key);
            } else {
                tokens[key] = value;
            }
        }
        return true;
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::map<std::string, std::string> tokens;
};

// Asks for the value as each type whatever it really is, and drops the results: the reads only
// have to survive a mismatch.
void readEveryWay(const kz2::EncryptedValueMap& save, const char* key)
{
    save.getBoolForKey(key);
    save.getIntegerForKey(key);
    save.getFloatForKey(key);
    save.getDoubleForKey(key);
    save.getStringForKey(key);
    save.getLongForKey(key);
    save.getLongIntegerForKey(key);
    save.getValueMapForKey(key);
    save.getValueVectorForKey(key);
    kz2::scorelists::readStored(save.getValueForKey(key));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const auto [mode, rest] = kz2::fuzz::splitMode(data, size);
    MemorySaveFiles files;
    const std::string path = files.folder() + FileName;
    const std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
    // The text is enciphered under the hash of the token, while the token itself is stored under
    // the hash of the file name. Both must be in place before the save is opened below, and must
    // agree for the text to decipher.
    files.files[path] = mode == PlainTextMode ? kz2::xxtea_encrypt(bytes, kz2::hexHash(Token)) : bytes;
    files.tokens[kz2::hexHash(FileName)] = Token;
    kz2::EncryptedValueMap opened(FileName, files);
    std::string error;
    // Takes the keys from the input itself, so raw bytes that are no property list give no keys
    // and only the written text is checked. The map is a copy, since the parsed value ends with
    // this statement.
    const eng::ValueMap keys = eng::parsePropertyList(rest, error).asValueMap();
    for (const auto& [key, value] : keys) {
        readEveryWay(opened, key.c_str());
    }
    // What opened is written again whole and opens as it was.
    // Texts are kept up to their first zero byte, which no text of the game holds.
    const std::string written(rest.substr(0, rest.find('\0')));
    // If the input already has this key, its value is replaced. The loop below still holds,
    // because it compares the two saves with each other and not with the input.
    opened.setStringForKey("fuzz-written", written);
    kz2::fuzz::require(opened.synchronize(), "the save writes");
    // A second object over the same maps sees only what synchronize stored, not what the first
    // holds in memory.
    const kz2::EncryptedValueMap reopened(FileName, files);
    for (const auto& [key, value] : keys) {
        kz2::fuzz::require(eng::propertyListFromValue(reopened.getValueForKey(key.c_str()))
                == eng::propertyListFromValue(opened.getValueForKey(key.c_str())),
            "a saved value reads back");
    }
    kz2::fuzz::require(reopened.getStringForKey("fuzz-written") == written, "the written text reads back");
    return 0;
}
