/*
 * Lower-cases UTF-8 text inside its own buffer and answers questions about code points from range
 * tables compiled in here. Lower-casing walks the bytes, decodes one multi-byte sequence at a
 * time, looks the code point up in the run table and writes the result over the same bytes, so no
 * step may change a length. Shortening a name works on decoded code points instead and encodes the
 * kept ones again with the same helpers. The glyph list is the one piece of shared state: it is
 * built at its first use and stays unchanged afterwards.
 */
#include "Utils/Unicode.h"

#include "Text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace kz2 {

namespace {

// A run of capitals from `first` to `last`, every `stride`-th one, whose lower-case form lies
// `delta` code points away with a UTF-8 form of the same length.
struct LowerCaseRun {
    char32_t first;
    char32_t last;
    // 2 where capitals and small letters alternate: 0x0100 then belongs to its run, while 0x0101,
    // already small, does not.
    int stride;
    // Signed, since a small letter can lie below its capital: 0x0178 less 121 is 0x00FF.
    int delta;
};

// The runs must stay in ascending order without overlapping, because lowerCase finds its run by
// binary search on `first` and looks at one candidate only.
constexpr LowerCaseRun LowerCaseRuns[] = {
    {0x00C0, 0x00D6, 1, 32},
    {0x00D8, 0x00DE, 1, 32},
    {0x0100, 0x012E, 2, 1},
    {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},
    {0x014A, 0x0176, 2, 1},
    {0x0178, 0x0178, 1, -121},
    {0x0179, 0x017D, 2, 1},
    {0x0181, 0x0181, 1, 210},
    {0x0182, 0x0184, 2, 1},
    {0x0186, 0x0186, 1, 206},
    {0x0187, 0x0187, 1, 1},
    {0x0189, 0x018A, 1, 205},
    {0x018B, 0x018B, 1, 1},
    {0x018E, 0x018F, 1, 202},
    {0x0190, 0x0190, 1, 203},
    {0x0191, 0x0191, 1, 1},
    {0x0193, 0x0193, 1, 205},
    {0x0194, 0x0194, 1, 207},
    {0x0196, 0x0196, 1, 211},
    {0x0197, 0x0197, 1, 209},
    {0x0198, 0x0198, 1, 1},
    {0x019C, 0x019C, 1, 211},
    {0x019D, 0x019D, 1, 213},
    {0x019F, 0x019F, 1, 214},
    {0x01A0, 0x01A4, 2, 1},
    {0x01A7, 0x01A7, 1, 1},
    {0x01A9, 0x01A9, 1, 218},
    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 218},
    {0x01AF, 0x01AF, 1, 1},
    {0x01B1, 0x01B2, 1, 217},
    {0x01B3, 0x01B5, 2, 1},
    {0x01B7, 0x01B7, 1, 219},
    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},
    {0x01C4, 0x01C4, 1, 2},
    {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 1, 2},
    {0x01C8, 0x01C8, 1, 1},
    {0x01CA, 0x01CA, 1, 2},
    {0x01CB, 0x01DB, 2, 1},
    {0x01DE, 0x01EE, 2, 1},
    {0x01F1, 0x01F1, 1, 2},
    {0x01F2, 0x01F4, 2, 1},
    {0x01F6, 0x01F6, 1, -97},
    {0x01F7, 0x01F7, 1, -56},
    {0x01F8, 0x021E, 2, 1},
    {0x0220, 0x0220, 1, -130},
    {0x0222, 0x0232, 2, 1},
    {0x023B, 0x023B, 1, 1},
    {0x023D, 0x023D, 1, -163},
    {0x0241, 0x0241, 1, 1},
    {0x0243, 0x0243, 1, -195},
    {0x0244, 0x0244, 1, 69},
    {0x0245, 0x0245, 1, 71},
    {0x0246, 0x024E, 2, 1},
    {0x0370, 0x0372, 2, 1},
    {0x0376, 0x0376, 1, 1},
    {0x037F, 0x037F, 1, 116},
    {0x0386, 0x0386, 1, 38},
    {0x0388, 0x038A, 1, 37},
    {0x038C, 0x038C, 1, 64},
    {0x038E, 0x038F, 1, 63},
    {0x0391, 0x03A1, 1, 32},
    {0x03A3, 0x03AB, 1, 32},
    {0x03CF, 0x03CF, 1, 8},
    {0x03D8, 0x03EE, 2, 1},
    {0x03F4, 0x03F4, 1, -35},
    {0x03F7, 0x03F7, 1, 1},
    {0x03F9, 0x03F9, 1, -7},
    {0x03FA, 0x03FA, 1, 1},
    {0x03FD, 0x03FF, 1, -130},
    {0x0400, 0x040F, 1, 80},
    {0x0410, 0x042F, 1, 32},
    {0x0460, 0x0480, 2, 1},
    {0x048A, 0x04BE, 2, 1},
    {0x04C0, 0x04C0, 1, 15},
    {0x04C1, 0x04CD, 2, 1},
    {0x04D0, 0x052E, 2, 1},
    {0x0531, 0x0556, 1, 48},
    {0x10A0, 0x10C5, 1, 48},
    {0x10C7, 0x10C7, 1, 48},
    {0x10CD, 0x10CD, 1, 48},
    {0x13A0, 0x13EF, 1, 38864},
    {0x13F0, 0x13F5, 1, 8},
    {0x1C90, 0x1CBA, 1, -3008},
    {0x1CBD, 0x1CBF, 1, -3008},
    {0x1E00, 0x1E94, 2, 1},
    {0x1EA0, 0x1EFE, 2, 1},
    {0x1F08, 0x1F0F, 1, -8},
    {0x1F18, 0x1F1D, 1, -8},
    {0x1F28, 0x1F2F, 1, -8},
    {0x1F38, 0x1F3F, 1, -8},
    {0x1F48, 0x1F4D, 1, -8},
    {0x1F59, 0x1F5F, 2, -8},
    {0x1F68, 0x1F6F, 1, -8},
    {0x1F88, 0x1F8F, 1, -8},
    {0x1F98, 0x1F9F, 1, -8},
    {0x1FA8, 0x1FAF, 1, -8},
    {0x1FB8, 0x1FB9, 1, -8},
    {0x1FBA, 0x1FBB, 1, -74},
    {0x1FBC, 0x1FBC, 1, -9},
    {0x1FC8, 0x1FCB, 1, -86},
    {0x1FCC, 0x1FCC, 1, -9},
    {0x1FD8, 0x1FD9, 1, -8},
    {0x1FDA, 0x1FDB, 1, -100},
    {0x1FE8, 0x1FE9, 1, -8},
    {0x1FEA, 0x1FEB, 1, -112},
    {0x1FEC, 0x1FEC, 1, -7},
    {0x1FF8, 0x1FF9, 1, -128},
    {0x1FFA, 0x1FFB, 1, -126},
    {0x1FFC, 0x1FFC, 1, -9},
    {0x2C00, 0x2C2E, 1, 48},
    {0x2C60, 0x2C60, 1, 1},
    {0x2C63, 0x2C63, 1, -3814},
    {0x2C67, 0x2C6B, 2, 1},
    {0x2C72, 0x2C72, 1, 1},
    {0x2C75, 0x2C75, 1, 1},
    {0x2C80, 0x2CE2, 2, 1},
    {0x2CEB, 0x2CED, 2, 1},
    {0x2CF2, 0x2CF2, 1, 1},
    {0x2D00, 0x2D25, 1, -7216},
    {0x2D27, 0x2D27, 1, -7216},
    {0x2D2D, 0x2D2D, 1, -7216},
    {0xA640, 0xA66C, 2, 1},
    {0xA680, 0xA69A, 2, 1},
    {0xA722, 0xA72E, 2, 1},
    {0xA732, 0xA76E, 2, 1},
    {0xA779, 0xA77B, 2, 1},
    {0xA77D, 0xA77D, 1, -35332},
    {0xA77E, 0xA786, 2, 1},
    {0xA78B, 0xA78B, 1, 1},
    {0xA790, 0xA792, 2, 1},
    {0xA796, 0xA7A8, 2, 1},
    {0xA7B3, 0xA7B3, 1, 928},
    {0xA7B4, 0xA7BE, 2, 1},
    {0xA7C2, 0xA7C2, 1, 1},
    {0xA7C4, 0xA7C4, 1, -48},
    {0xA7C6, 0xA7C6, 1, -35384},
    {0xA7C7, 0xA7C9, 2, 1},
    {0xA7F5, 0xA7F5, 1, 1},
    {0xFF21, 0xFF3A, 1, 32},
    {0x10400, 0x10427, 1, 40},
    {0x104B0, 0x104D3, 1, 40},
    {0x10C80, 0x10CB2, 1, 64},
    {0x118A0, 0x118BF, 1, 32},
    {0x16E40, 0x16E5F, 1, 32},
    {0x1E900, 0x1E921, 1, 34},
};

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Both ends belong to a range. The ranges must not overlap, or fontGlyphCount would count the
// shared code points twice.
constexpr CodePointRange FontGlyphRanges[] = {
    {0x0020, 0x007E},
    {0x00A0, 0x0113},
    {0x0116, 0x017E},
    {0x0192, 0x0192},
    {0x0218, 0x021B},
    {0x02C6, 0x02C7},
    {0x02C9, 0x02C9},
    {0x02D8, 0x02DD},
    {0x0394, 0x0394},
    {0x03A9, 0x03A9},
    {0x03C0, 0x03C0},
    {0x0401, 0x040C},
    {0x040E, 0x044F},
    {0x0451, 0x045C},
    {0x045E, 0x045F},
    {0x0490, 0x0491},
    {0x1E02, 0x1E03},
    {0x1E0A, 0x1E0B},
    {0x1E1E, 0x1E1F},
    {0x1E40, 0x1E41},
    {0x1E56, 0x1E57},
    {0x1E60, 0x1E61},
    {0x1E6A, 0x1E6B},
    {0x1E80, 0x1E85},
    {0x1EF2, 0x1EF3},
    {0x2013, 0x2015},
    {0x2018, 0x201A},
    {0x201C, 0x201E},
    {0x2020, 0x2022},
    {0x2026, 0x2026},
    {0x2030, 0x2030},
    {0x2039, 0x203A},
    {0x2044, 0x2044},
    {0x20A3, 0x20A3},
    {0x20AC, 0x20AC},
    {0x2116, 0x2116},
    {0x2122, 0x2122},
    {0x2126, 0x2126},
    {0x2202, 0x2202},
    {0x2206, 0x2206},
    {0x220F, 0x220F},
    {0x2211, 0x2212},
    {0x221A, 0x221A},
    {0x221E, 0x221E},
    {0x222B, 0x222B},
    {0x2248, 0x2248},
    {0x2260, 0x2260},
    {0x2264, 0x2265},
    {0x25CA, 0x25CA},
    {0xF8FF, 0xF8FF},
    {0xFB01, 0xFB02},
};

// Both ends count here too. Nothing above 0xFFFF lies in a range, so 0x1F600 answers false, and so
// does an ideograph such as 0x20000.
constexpr CodePointRange CjkRanges[] = {
    {0x2E80, 0x2FDF},
    {0x2FF0, 0x4DFF},
    {0x4E00, 0x9FBF},
    {0xAC00, 0xD7AF},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
};

// A continuation byte has the form 10xxxxxx: its top two bits, picked out by the mask, equal the
// tag, and the other six carry payload.
constexpr unsigned char ContinuationMask = 0xC0;
constexpr unsigned char ContinuationTag = 0x80;
constexpr unsigned char PayloadBits = 6;
constexpr unsigned char PayloadMask = 0x3F;
constexpr char32_t LargestTwoByte = 0x7FF;
constexpr char32_t LargestThreeByte = 0xFFFF;
constexpr char32_t LargestCodePoint = 0x10FFFF;
constexpr unsigned char TwoByteLead = 0xC0;
constexpr unsigned char ThreeByteLead = 0xE0;
constexpr unsigned char FourByteLead = 0xF0;
constexpr unsigned char FiveByteLead = 0xF8;
// Indexed by sequence length. Lengths 0 and 1 have no multi-byte lead, so their entries are
// placeholders; for a three-byte lead such as 0xE2 the mask 0x0F leaves 2.
constexpr std::array<unsigned char, 5> LeadPayloadMask = {0, 0, 0x1F, 0x0F, 0x07};

// The length of the sequence that `lead` starts, or 0 when it starts none.
std::size_t sequenceLength(unsigned char lead)
{
    // Covers plain ASCII as well as stray continuation bytes; neither begins a multi-byte
    // sequence.
    if (lead < TwoByteLead) {
        return 0;
    }
    if (lead < ThreeByteLead) {
        return 2;
    }
    if (lead < FourByteLead) {
        return 3;
    }
    return lead < FiveByteLead ? 4 : 0;
}

// Checks no upper limit: a value past LargestCodePoint also counts as four bytes, so
// lowerCaseSequence tests that limit itself first.
std::size_t encodedLength(char32_t codePoint)
{
    if (codePoint < ContinuationTag) {
        return 1;
    }
    if (codePoint <= LargestTwoByte) {
        return 2;
    }
    return codePoint <= LargestThreeByte ? 3 : 4;
}

// Fills the bytes from the last to the first, six low bits at a time, and puts what remains into
// the lead. For 0x00E9 and length 2 the last byte becomes 0xA9, 3 remains, and the lead becomes
// 0xC3. The length must be the code point's encoded length and from 2 to 4; there is no one-byte
// form here.
void encodeSameLength(char32_t codePoint, unsigned char* out, std::size_t length)
{
    for (std::size_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<unsigned char>(ContinuationTag | (codePoint & PayloadMask));
        codePoint >>= PayloadBits;
    }
    const unsigned char leadTag = length == 2 ? TwoByteLead : length == 3 ? ThreeByteLead : FourByteLead;
    out[0] = static_cast<unsigned char>(leadTag | codePoint);
}

char32_t lowerCase(char32_t codePoint)
{
    // upper_bound gives the first run that starts after the code point, so the run before it is
    // the only one that can hold it. For 0x0101 that is 0x0100 to 0x012E; the offset 1 does not
    // divide by the stride 2, and the letter stays.
    const auto* run = std::upper_bound(std::begin(LowerCaseRuns), std::end(LowerCaseRuns), codePoint,
        [](char32_t value, const LowerCaseRun& entry) { return value < entry.first; });
    // A code point below 0x00C0 has no run before it, and stepping back would leave the table.
    if (run == std::begin(LowerCaseRuns)) {
        return codePoint;
    }
    --run;
    if (codePoint > run->last || (codePoint - run->first) % static_cast<char32_t>(run->stride) != 0) {
        return codePoint;
    }
    return static_cast<char32_t>(static_cast<int>(codePoint) + run->delta);
}

// Lower-cases the sequence at `text` when it is complete and well-formed, and answers how many
// bytes to step over. Continuation bytes are checked one by one, so the terminating zero ends a
// cut sequence instead of being walked past.
std::size_t lowerCaseSequence(unsigned char* text)
{
    const std::size_t length = sequenceLength(text[0]);
    if (length == 0) {
        // Stepping over one byte lets the caller try again at the very next one, so a stray byte
        // does not hide the character behind it.
        return 1;
    }
    char32_t codePoint = text[0] & LeadPayloadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & ContinuationMask) != ContinuationTag) {
            // The byte that broke the sequence may start a character of its own: after 0xC3
            // followed by 'A', the walk resumes at 'A' and still lower-cases it.
            return 1;
        }
        codePoint = (codePoint << PayloadBits) | (text[i] & PayloadMask);
    }
    // An overlong form keeps its bytes and is stepped over whole: 0xC1 0x81 decodes to 0x41, which
    // needs one byte and not two.
    if (codePoint > LargestCodePoint || encodedLength(codePoint) != length) {
        return length;
    }
    const char32_t lower = lowerCase(codePoint);
    // The result goes over the same bytes, so a longer form would overwrite the next character and
    // a shorter one would leave a stray byte behind.
    if (lower != codePoint && encodedLength(lower) == length) {
        encodeSameLength(lower, text, length);
    }
    return length;
}

// The ranges are expanded once, when the static is initialised, which C++ guarantees to happen a
// single time even with several threads. The reference stays valid for later calls.
const std::vector<char32_t>& fontGlyphs()
{
    static const std::vector<char32_t> glyphs = [] {
        std::vector<char32_t> all;
        for (const auto& range : FontGlyphRanges) {
            for (char32_t c = range.first; c <= range.last; ++c) {
                all.push_back(c);
            }
        }
        return all;
    }();
    return glyphs;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    // ASCII is appended directly because encodeSameLength would give a single byte a four-byte
    // lead.
    if (codePoint < ContinuationTag) {
        out += static_cast<char>(codePoint);
        return;
    }
    // Four bytes, the longest sequence: the mask table has one entry for each length from 0 to 4.
    unsigned char bytes[LeadPayloadMask.size() - 1];
    const std::size_t length = encodedLength(codePoint);
    encodeSameLength(codePoint, bytes, length);
    out.append(reinterpret_cast<const char*>(bytes), length);
}

} // namespace

// The buffer must be writable, and the pointer returned is the one passed in. Each turn moves
// forward by at least one byte and never across the terminating zero, so the loop ends there.
char* lowerCaseUtf8InPlace(char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    while (*bytes != 0) {
        // The run table starts at 0x00C0, so the ASCII capitals have to be handled here.
        if (*bytes >= 'A' && *bytes <= 'Z') {
            *bytes = static_cast<unsigned char>(*bytes - 'A' + 'a');
            ++bytes;
        } else {
            bytes += lowerCaseSequence(bytes);
        }
    }
    return text;
}

std::string stringToLowercaseUTF(const char* text)
{
    if (text == nullptr) {
        return {};
    }
    // One byte more than the text, already zero: the copy below leaves the terminator out and
    // relies on this one.
    std::vector<char> copy(std::strlen(text) + 1, '\0');
    std::memcpy(copy.data(), text, copy.size() - 1);
    return lowerCaseUtf8InPlace(copy.data());
}

// Searches the expanded list from the front, so a code point without a glyph costs a pass over the
// whole list.
bool isKZFontUnicode(char32_t codePoint)
{
    const auto& glyphs = fontGlyphs();
    return std::find(glyphs.begin(), glyphs.end(), codePoint) != glyphs.end();
}

std::size_t fontGlyphCount()
{
    return fontGlyphs().size();
}

// The name is cut even when the answer is false. A name of 'A', 'b' and 0x6F22 with a limit of 2
// becomes "Ab" and gives true; with a limit of 3 it stays whole and gives false.
bool adoptNameString(std::string& name, std::size_t maxCharacters)
{
    const std::u32string codePoints = eng::decodeUtf8(name);
    if (codePoints.empty()) {
        return true;
    }
    // A limit of 0 still keeps one character. The early return above matters here, because clamp
    // needs an upper bound that is not below 1.
    const std::size_t kept = std::clamp<std::size_t>(maxCharacters, 1, codePoints.size());
    bool drawable = true;
    std::string shortened;
    for (std::size_t i = 0; i < kept; ++i) {
        // Once a character has failed, the glyph search is skipped, but the loop goes on so that
        // all kept characters are appended.
        drawable = drawable && isKZFontUnicode(codePoints[i]);
        appendUtf8(shortened, codePoints[i]);
    }
    name = std::move(shortened);
    return drawable;
}

bool isCJKWithoutEmojiUnicode(char32_t codePoint)
{
    return std::any_of(std::begin(CjkRanges), std::end(CjkRanges), [codePoint](const CodePointRange& range) {
        return codePoint >= range.first && codePoint <= range.last;
    });
}

} // namespace kz2
