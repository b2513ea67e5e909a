#pragma once

#include "Files/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kz2 {

class SaveFiles;

// A map of values kept enciphered in a file of the writable folder. The file's key comes from a
// token in the user defaults that every write renews, so a copied file does not open on its own.
//
// A save never leaves the player with nothing: the new file is written beside the old one, read
// back and checked, then moved over it, and the token of the file in place is kept until then
// (the new one waits under a second key). Loading tries both tokens, and then those of the previous
// good state of the user defaults. A file that none opens, or that is no regular file of a bounded
// size, is moved aside with a report instead of being overwritten.
class EncryptedValueMap {
public:
    explicit EncryptedValueMap(std::string fileName);
    EncryptedValueMap(std::string fileName, SaveFiles& files);

    // Writes the file; false (with a report) when the old file had to stay.
    bool synchronize();

    // A getter answers the stored value only when it has exactly the type asked for. Reals come
    // back from the file as doubles.
    bool getBoolForKey(const char* key, bool fallback = false) const;
    int getIntegerForKey(const char* key, int fallback = 0) const;
    float getFloatForKey(const char* key, float fallback = 0.0f) const;
    double getDoubleForKey(const char* key, double fallback = 0.0) const;
    std::string getStringForKey(const char* key, const std::string& fallback = {}) const;
    // A stored decimal text; the fallback for anything else.
    std::int64_t getLongForKey(const char* key, std::int64_t fallback = 0) const;
    std::uint64_t getLongIntegerForKey(const char* key, std::uint64_t fallback = 0) const;
    eng::Value getValueForKey(const char* key) const;
    eng::ValueMap getValueMapForKey(const char* key) const;
    eng::ValueVector getValueVectorForKey(const char* key) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void setValueForKey(const char* key, const eng::Value& value);
    void setValueMapForKey(const char* key, const eng::ValueMap& value);
    void setValueVectorForKey(const char* key, const eng::ValueVector& value);
    void setLongForKey(const char* key, std::int64_t value);
    void setLongInteger(const char* key, std::uint64_t value);

    const std::string& fullPath() const { return _fullPath; }
    // The user-defaults keys of the token of the file in place and of a file being written.
    std::string tokenKey() const;
    std::string pendingTokenKey() const;

protected:
    // The game's own maps live in the engine's writable folder and move with it: when it has changed,
    // what the map held and had not written is dropped and the new folder's file is read.
    void followWritablePath();

private:
    void load();
    // True when the file opened under the token; false leaves the map as it was.
    bool openWithToken(const std::vector<std::uint8_t>& bytes, const std::string& token);
    bool openWithKnownToken(const std::vector<std::uint8_t>& bytes);
    void setAside(const std::string& problem);
    const eng::Value* find(const char* key, eng::Value::Type type) const;

    std::string _fileName;
    SaveFiles& _files;
    std::string _fullPath;
    std::uint64_t _seed = 0;
    eng::ValueMap _values;
    std::uint64_t _writablePathChange = 0; // the change of the writable path that `_fullPath` is at
};

class UserSettings : public EncryptedValueMap {
public:
    static UserSettings& getInstance();

private:
    using EncryptedValueMap::EncryptedValueMap;
};

class Inventory : public EncryptedValueMap {
public:
    static Inventory& getInstance();

    // Quantities never go below 0; none of these writes the file.
    void addQuantityForProductId(const std::string& id, int amount);
    void removeQuantityForProductId(const std::string& id, int amount);
    int quantityOfAcquiredProductWithId(const std::string& id) const;
    // A negative quantity changes nothing.
    void setProductQuantityForProductWithId(const std::string& id, int quantity);

    using EncryptedValueMap::EncryptedValueMap;
};

} // namespace kz2
