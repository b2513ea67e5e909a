#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The MD5 digest of the bytes as 32 lower-case hexadecimal digits. A checksum for signing
// requests the way a server expects, not a protection of secrets.
std::string md5Hex(std::string_view bytes);

// Standard base64 with padding.
std::string base64Encode(std::string_view bytes);
// Line breaks and blanks are skipped and missing padding is accepted; any other byte outside the
// alphabet, or a length that no encoding has, gives an empty result.
std::vector<unsigned char> base64Decode(std::string_view text);

} // namespace eng
