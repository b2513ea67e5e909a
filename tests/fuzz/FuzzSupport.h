#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What every reader target shares: the bytes as text, silence for the reports that bad input is
// meant to give, and a check that stops the run where a reader breaks its own promise.
namespace kz2::fuzz {

// Reports are how readers answer bad input; they are not findings.
void quietReports();

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with the message, so that the fuzzer keeps the input and the replay fails.
void require(bool holds, const char* what);

// Splits the input at its first byte: the byte picks a mode, the rest is the reader's input.
struct Split {
    std::uint8_t mode = 0;
    std::string_view rest;
};
Split splitMode(const std::uint8_t* data, std::size_t size);

} // namespace kz2::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
