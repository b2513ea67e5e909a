// The missions' progress, kept in the save as two lines of "key value" text.
#include "FuzzSupport.h"

#include "Storage/SerializedData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    kz2::SerializedData read;
    read.setSerializedData(kz2::fuzz::asText(data, size));
    // Once read, the progress is written in a form that reads back as the same progress.
    const std::string written = read.getSerializationData();
    kz2::SerializedData again;
    again.setSerializedData(written);
    kz2::fuzz::require(again.values == read.values, "the values read back");
    kz2::fuzz::require(again.getSerializationData() == written, "the progress reads back");
    return 0;
}
