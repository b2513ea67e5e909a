/*
 * Keeps typed values in memory and stores them as an enciphered property list, with the token that
 * opens it held apart from the file. Loading happens at construction and again when the writable
 * folder changes; setters touch memory only, and synchronize() does the writing. A running seed
 * links the two directions: opening a file derives it from the token, setters mix their input into
 * it, and the next save turns it into a new token. Two singletons build on this, one for settings
 * and one for product counts.
 */
#include "Storage/EncryptedValueMap.h"

#include "Base/Random.h"
#include "Base/Report.h"
#include "Files/FileUtils.h"
#include "Files/PropertyList.h"
#include "Storage/SaveFiles.h"
#include "Storage/Xxtea.h"
#include "Utils/Hash.h"
#include "Utils/Random.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kz2 {

namespace {

// The file names also form the token keys, so a renamed file would no longer find its token.
constexpr std::string_view UserSettingsFile = "kzchar-user.evm";
constexpr std::string_view InventoryFile = "kzchar-inv.evm";
constexpr std::string_view PendingTokenSuffix = ".pending";
constexpr std::string_view TemporarySuffix = ".new";
constexpr int FreshTokenDigits = 32;
constexpr int HexDigitMax = 15;
// Reals enter the seed as fixed point with this many steps per unit.
constexpr double SeedRealScale = 1000.0;

// Maps a real to a whole number for the seed: 1.5 gives 1500 and 0.0004 gives 0. Zero, negatives
// and NaN all fail the first test and give 0. Values too large for 64 bits stop at the maximum,
// because converting them would be undefined behaviour.
std::uint64_t seedOfReal(double value)
{
    const double scaled = value * SeedRealScale;
    if (!(scaled > 0.0)) {
        return 0;
    }
    if (scaled >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(scaled);
}

std::string freshToken()
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < FreshTokenDigits; ++i) {
        token += Digits[eng::randomInt(0, HexDigitMax)];
    }
    return token;
}

// Accepts a text only when the number takes up all of it: "12" passes, while "12x", " 12", an
// empty text and a number out of range fail. A minus sign fails for an unsigned type.
template<class Number> bool parseDecimal(const std::string& text, Number& value)
{
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

std::vector<std::uint8_t> plaintextOf(const eng::ValueMap& values)
{
    const std::string text = eng::propertyListFromValueMap(values);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The closing zero byte is part of what gets enciphered; openWithToken() strips it again
    // before parsing.
    bytes.push_back(0);
    return bytes;
}

} // namespace

EncryptedValueMap::EncryptedValueMap(std::string fileName)
    : EncryptedValueMap(std::move(fileName), DiskSaveFiles::shared())
{
}

// The path is built from _fileName, which is declared before _fullPath and therefore already set.
EncryptedValueMap::EncryptedValueMap(std::string fileName, SaveFiles& files)
    : _fileName(std::move(fileName))
    , _files(files)
    , _fullPath(files.folder() + _fileName)
    , _writablePathChange(eng::FileUtils::getInstance().writablePathChanges())
{
    load();
}

void EncryptedValueMap::followWritablePath()
{
    const std::uint64_t change = eng::FileUtils::getInstance().writablePathChanges();
    if (change == _writablePathChange) {
        return;
    }
    _writablePathChange = change;
    _fullPath = _files.folder() + _fileName;
    // load() fills the map only when a file opens, so without this the old folder's values would
    // show up in the new one.
    _values.clear();
    _seed = 0;
    load();
}

std::string EncryptedValueMap::tokenKey() const
{
    return hexHash(_fileName);
}

std::string EncryptedValueMap::pendingTokenKey() const
{
    return hexHash(_fileName + std::string(PendingTokenSuffix));
}

// Ends in one of three ways. A missing file starts an empty map without a report, a file that
// opens supplies both values and seed, and one that is refused, empty or not openable is moved
// aside first. Where nothing was opened, the seed comes from a random token.
void EncryptedValueMap::load()
{
    const eng::StoredRead file = _files.read(_fullPath);
    if (file.outcome == eng::StoredRead::Outcome::Missing) {
        _seed = sdbm(freshToken());
        return;
    }
    if (file.outcome == eng::StoredRead::Outcome::Refused) {
        setAside(file.problem);
    } else if (file.bytes.empty()) {
        setAside("it is empty");
    } else if (!openWithKnownToken(file.bytes)) {
        setAside("no key that the user defaults hold opens it");
    } else {
        return;
    }
    _seed = sdbm(freshToken());
}

bool EncryptedValueMap::openWithKnownToken(const std::vector<std::uint8_t>& bytes)
{
    // The current token goes first, as it fits after a save that ran to its end; the others matter
    // only after an interruption or a damaged store.
    const std::string token = _files.token(tokenKey());
    if (!token.empty() && openWithToken(bytes, token)) {
        return true;
    }
    // A save stopped after its file was in place but before its token was: the file is the new one.
    // A damaged store went back to its previous good state, or lost a token that that state still
    // holds. Whichever opens the file is its token from now on.
    const std::string candidates[] = {_files.token(pendingTokenKey()), _files.previousToken(tokenKey()),
        _files.previousToken(pendingTokenKey())};
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && candidate != token && openWithToken(bytes, candidate)) {
            // Both keys change in one call. An empty pending token counts as none, since
            // candidates that are empty get skipped.
            const std::pair<std::string, std::string> promoted[]
                = {{tokenKey(), candidate}, {pendingTokenKey(), ""}};
            _files.storeTokens(promoted);
            return true;
        }
    }
    return false;
}

// A token counts as right only if the bytes decipher and the text parses to a map. Values and seed
// are assigned after both checks, so the caller can try one token after another on the same bytes.
bool EncryptedValueMap::openWithToken(const std::vector<std::uint8_t>& bytes, const std::string& token)
{
    const auto plaintext = xxtea_decrypt(bytes, hexHash(token));
    if (!plaintext || plaintext->empty()) {
        return false;
    }
    std::string text(plaintext->begin(), plaintext->end());
    if (text.back() == '\0') {
        text.pop_back();
    }
    std::string error;
    eng::Value root = eng::parsePropertyList(text, error);
    if (root.getType() != eng::Value::Type::Map) {
        return false;
    }
    _values = std::move(root.asValueMap());
    _seed = sdbm(token);
    return true;
}

void EncryptedValueMap::setAside(const std::string& problem)
{
    std::string why;
    // An empty name means the move failed, with the cause in why. In both cases load() carries on
    // with an empty map.
    const std::string aside = _files.setAside(_fullPath, why);
    if (aside.empty()) {
        eng::reportf(
            "{}: cannot be opened ({}) nor moved aside ({}); starting afresh", _fullPath, problem, why);
    } else {
        eng::reportf("{}: cannot be opened ({}); kept as {} and starting afresh", _fullPath, problem, aside);
    }
}

// The order of steps keeps a matching file and token available if the process stops midway. The
// new token is stored as pending, the new file is written beside the old one and read back, then
// it replaces the old one, and only then does its token become current. A stop before the
// replacement leaves the old file with its current token; a stop just after it leaves a file that
// load() opens with the pending token.
bool EncryptedValueMap::synchronize()
{
    const std::string token = hexHash(_seed);
    // Must match the derivation in openWithToken(), which hashes the stored token once more to get
    // the key.
    const std::string key = hexHash(token);
    const auto plaintext = plaintextOf(_values);
    const auto bytes = xxtea_encrypt(plaintext, key);
    // Deciphering in memory first means that a bad result is caught before the disk or the tokens
    // are touched.
    const auto check = xxtea_decrypt(bytes, key);
    if (!check || *check != plaintext) {
        eng::reportf("{}: not written: the enciphered map does not read back", _fullPath);
        return false;
    }
    // Without a stored pending token the replaced file could not be opened after an interruption,
    // so a failure here ends the save with the old file untouched.
    const std::pair<std::string, std::string> pending[] = {{pendingTokenKey(), token}};
    if (!_files.storeTokens(pending)) {
        return false;
    }
    const std::string temporary = _fullPath + std::string(TemporarySuffix);
    const bool written = _files.writeAndSync(temporary, bytes);
    if (!written || _files.read(temporary).bytes != bytes) {
        _files.remove(temporary);
        if (written) {
            eng::reportf(
                "{}: not written: the new file does not read back; the previous save stays", _fullPath);
        } else {
            // Told once for the folder, by the files if they told of it already.
            eng::FileUtils::getInstance().reportFailedWrite(_fullPath, "the previous save stays");
        }
        return false;
    }
    if (!_files.replace(temporary, _fullPath)) {
        _files.remove(temporary);
        return false;
    }
    const std::pair<std::string, std::string> current[] = {{tokenKey(), token}, {pendingTokenKey(), ""}};
    _files.storeTokens(current);
    return true;
}

// Null stands for an absent key as well as for a value of another type, so the typed getters give
// their fallback in both cases. The pointer refers into the map and is meant for immediate use.
const eng::Value* EncryptedValueMap::find(const char* key, eng::Value::Type type) const
{
    const auto found = _values.find(key);
    return found != _values.end() && found->second.getType() == type ? &found->second : nullptr;
}

bool EncryptedValueMap::getBoolForKey(const char* key, bool fallback) const
{
    const auto* value = find(key, eng::Value::Type::Boolean);
    return value ? value->asBool() : fallback;
}

int EncryptedValueMap::getIntegerForKey(const char* key, int fallback) const
{
    const auto* value = find(key, eng::Value::Type::Integer);
    return value ? value->asInt() : fallback;
}

float EncryptedValueMap::getFloatForKey(const char* key, float fallback) const
{
    const auto* value = find(key, eng::Value::Type::Float);
    return value ? value->asFloat() : fallback;
}

double EncryptedValueMap::getDoubleForKey(const char* key, double fallback) const
{
    const auto* value = find(key, eng::Value::Type::Double);
    return value ? value->asDouble() : fallback;
}

std::string EncryptedValueMap::getStringForKey(const char* key, const std::string& fallback) const
{
    const auto* value = find(key, eng::Value::Type::String);
    return value ? value->asString() : fallback;
}

// Reads the text that setLongForKey() writes. A number stored through setIntegerForKey() has
// another type and yields the fallback.
std::int64_t EncryptedValueMap::getLongForKey(const char* key, std::int64_t fallback) const
{
    std::int64_t parsed = 0;
    const auto* value = find(key, eng::Value::Type::String);
    return value && parseDecimal(value->asString(), parsed) ? parsed : fallback;
}

std::uint64_t EncryptedValueMap::getLongIntegerForKey(const char* key, std::uint64_t fallback) const
{
    std::uint64_t parsed = 0;
    const auto* value = find(key, eng::Value::Type::String);
    return value && parseDecimal(value->asString(), parsed) ? parsed : fallback;
}

// Unlike the typed getters, this accepts a value of whatever type and returns a copy, or a
// default-constructed value for an absent key.
eng::Value EncryptedValueMap::getValueForKey(const char* key) const
{
    const auto found = _values.find(key);
    return found == _values.end() ? eng::Value() : found->second;
}

eng::ValueMap EncryptedValueMap::getValueMapForKey(const char* key) const
{
    const auto* value = find(key, eng::Value::Type::Map);
    return value ? value->asValueMap() : eng::ValueMap();
}

eng::ValueVector EncryptedValueMap::getValueVectorForKey(const char* key) const
{
    const auto* value = find(key, eng::Value::Type::Vector);
    return value ? value->asValueVector() : eng::ValueVector();
}

void EncryptedValueMap::setBoolForKey(const char* key, bool value)
{
    _values[key] = eng::Value(value);
    _seed += 1;
}

void EncryptedValueMap::setIntegerForKey(const char* key, int value)
{
    _values[key] = eng::Value(value);
    // Widening keeps the sign, so -1 lowers the seed by one. Unsigned arithmetic makes the
    // wraparound well defined.
    _seed += static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

void EncryptedValueMap::setFloatForKey(const char* key, float value)
{
    _values[key] = eng::Value(value);
    _seed ^= seedOfReal(value);
}

void EncryptedValueMap::setDoubleForKey(const char* key, double value)
{
    _values[key] = eng::Value(value);
    _seed ^= seedOfReal(value);
}

void EncryptedValueMap::setStringForKey(const char* key, const std::string& value)
{
    _values[key] = eng::Value(value);
    _seed ^= sdbm(value);
}

void EncryptedValueMap::setValueForKey(const char* key, const eng::Value& value)
{
    _values[key] = value;
    // The key is mixed in here, not the value, which may be a whole map or list; the two setters
    // below come through here too.
    _seed ^= sdbm(key);
}

void EncryptedValueMap::setValueMapForKey(const char* key, const eng::ValueMap& value)
{
    setValueForKey(key, eng::Value(value));
}

void EncryptedValueMap::setValueVectorForKey(const char* key, const eng::ValueVector& value)
{
    setValueForKey(key, eng::Value(value));
}

void EncryptedValueMap::setLongForKey(const char* key, std::int64_t value)
{
    // Going through the string setter also mixes the digits into the seed.
    setStringForKey(key, std::to_string(value));
}

void EncryptedValueMap::setLongInteger(const char* key, std::uint64_t value)
{
    setStringForKey(key, std::to_string(value));
}

// The map is loaded on the first call, and each call checks whether the folder has moved. A
// reference kept by a caller does not follow a move until getInstance() runs again.
UserSettings& UserSettings::getInstance()
{
    static UserSettings settings {std::string(UserSettingsFile)};
    settings.followWritablePath();
    return settings;
}

Inventory& Inventory::getInstance()
{
    static Inventory inventory {std::string(InventoryFile)};
    inventory.followWritablePath();
    return inventory;
}

void Inventory::addQuantityForProductId(const std::string& id, int amount)
{
    // The sum is formed in 64 bits so that it cannot overflow before clamping: the largest int
    // plus 1 stays at the largest int, and 5 with an amount of -8 gives 0.
    const std::int64_t quantity = std::int64_t {quantityOfAcquiredProductWithId(id)} + amount;
    setIntegerForKey(
        id.c_str(), static_cast<int>(std::clamp<std::int64_t>(quantity, 0, std::numeric_limits<int>::max())));
}

void Inventory::removeQuantityForProductId(const std::string& id, int amount)
{
    // Removing 5 from 3 leaves 0. A negative amount adds, which is why the upper bound is needed
    // here as well.
    const std::int64_t quantity = std::int64_t {quantityOfAcquiredProductWithId(id)} - amount;
    setIntegerForKey(
        id.c_str(), static_cast<int>(std::clamp<std::int64_t>(quantity, 0, std::numeric_limits<int>::max())));
}

int Inventory::quantityOfAcquiredProductWithId(const std::string& id) const
{
    // The product id is itself the key, and an unknown product counts as 0.
    return getIntegerForKey(id.c_str());
}

void Inventory::setProductQuantityForProductWithId(const std::string& id, int quantity)
{
    // Zero is stored as an entry, not erased, and reads the same as an unknown product.
    if (quantity >= 0) {
        setIntegerForKey(id.c_str(), quantity);
    }
}

} // namespace kz2
