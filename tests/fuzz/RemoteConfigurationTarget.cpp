// The remote configuration's reply. The first byte picks what the rest is: the reply body as it
// comes, the document inside (enciphered and encoded here as the server does), or the document
// given straight to the reader.
#include "FuzzSupport.h"

#include "Base/Crypto.h"
#include "Managers/RemoteConfiguration.h"
#include "Storage/Xxtea.h"

namespace {

constexpr std::string_view Key = "a configuration key";
enum Mode : std::uint8_t { Body, Enciphered, Document };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    using namespace kz2::remoteconfig;
    const auto [mode, rest] = kz2::fuzz::splitMode(data, size);
    kz2::AdConfiguration values;
    if (mode == Document) {
        applyDocument(rest, values);
        return 0;
    }
    std::string body(rest);
    if (mode == Enciphered) {
        const std::vector<std::uint8_t> plain(rest.begin(), rest.end());
        const auto sealed = kz2::xxtea_encrypt(plain, Key);
        body = eng::base64Encode(
            std::string_view(reinterpret_cast<const char*>(sealed.data()), sealed.size()));
    }
    const auto document = decipherBody(body, Key);
    if (mode == Enciphered) {
        const std::string_view text = rest.substr(0, rest.find('\0'));
        kz2::fuzz::require(text.empty() ? !document : document == text, "the document is deciphered whole");
    }
    if (document) {
        applyDocument(*document, values);
    }
    return 0;
}
