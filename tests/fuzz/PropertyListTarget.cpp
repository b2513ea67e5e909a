// Property lists: the user defaults, the saves' contents and the game's data files.
#include "FuzzSupport.h"

#include "Files/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    const std::string_view text = kz2::fuzz::asText(data, size);
    std::string error;
    const eng::Value value = eng::parsePropertyList(text, error);
    eng::valueMapFromPropertyList(text, "input");
    eng::valueVectorFromPropertyList(text, "input");
    kz2::fuzz::require(value.isNull() != error.empty(), "a null value comes with its reason");
    if (value.isNull()) {
        return 0;
    }
    // Whatever was read is written whole: writing it and reading that back gives the same text.
    const std::string written = eng::propertyListFromValue(value);
    const eng::Value reread = eng::parsePropertyList(written, error);
    kz2::fuzz::require(error.empty(), "a written list reads back");
    kz2::fuzz::require(eng::propertyListFromValue(reread) == written, "a written list reads back unchanged");
    return 0;
}
