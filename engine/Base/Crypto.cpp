/*
 * Turns bytes into MD5 hex text, and to and from base64, through OpenSSL's one-shot EVP calls,
 * keeping no state between calls. Failure shows only as an empty result, so base64Decode answers
 * refused text and empty text alike. Decoding first strips and pads the text, because the block
 * decoder works on whole groups of four characters.
 */
#include "Base/Crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace eng {
namespace {

constexpr std::size_t Base64Quantum = 4; // characters per three bytes
constexpr std::size_t Base64Bytes = 3;

bool isBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isSkippable(char c)
{
    return c == '\n' || c == '\r' || c == '\t' || c == ' ';
}

} // namespace

std::string md5Hex(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        // High half first, so byte 0x0A becomes "0a" and keeps its leading zero.
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 0xF];
    }
    return text;
}

std::string base64Encode(std::string_view bytes)
{
    // Rounds up to whole groups, plus one byte for the NUL that EVP_EncodeBlock writes: 4 bytes
    // give 8 characters, so 9.
    std::string text((bytes.size() + Base64Bytes - 1) / Base64Bytes * Base64Quantum + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(std::max(written, 0)));
    return text;
}

std::vector<unsigned char> base64Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    std::size_t padding = 0;
    for (char c : text) {
        if (isSkippable(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
        } else if (padding > 0 || !isBase64Character(c)) {
            // Data after padding, or a byte that is not in the alphabet.
            return {};
        }
        clean += c;
    }
    if (padding > 2) {
        return {};
    }
    // Restore padding that a sender left out; a lone character can encode nothing.
    if (clean.size() % Base64Quantum == 1) {
        return {};
    }
    // "QQ" grows to "QQ==" with padding 2; the decoder then reports 3 bytes and the last resize
    // leaves 1.
    while (clean.size() % Base64Quantum != 0) {
        clean += '=';
        ++padding;
    }
    // Checked again because filling up adds padding: "A=" becomes "A===", which holds no whole
    // byte.
    if (padding > 2 || clean.empty()) {
        return {};
    }
    std::vector<unsigned char> bytes(clean.size() / Base64Quantum * Base64Bytes);
    int decoded = EVP_DecodeBlock(
        bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (decoded < 0) {
        return {};
    }
    // The decoder counts padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

} // namespace eng
