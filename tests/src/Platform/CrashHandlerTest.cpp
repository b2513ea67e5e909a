#include "Platform/CrashHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kz2 {
namespace {

constexpr std::uintptr_t FaultAddress = 0x28; // a field read through a null pointer
constexpr std::size_t RipOffset = 248; // of the instruction pointer in an x86-64 context record, in bytes

std::string runAndRead(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer {};
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), got);
    }
    pclose(pipe);
    return output;
}

std::uint64_t hexAt(const std::string& hex, std::size_t byteOffset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 8; i-- > 0;) {
        value = value << 8 | std::stoull(hex.substr((byteOffset + i) * 2, 2), nullptr, 16);
    }
    return value;
}

// The value of the first `key:` line at or after `from`, without quotes; empty when there is none.
std::string valueOf(const std::string& yaml, const std::string& key, std::size_t& from)
{
    const std::size_t at = yaml.find(key + ":", from);
    if (at == std::string::npos) {
        return {};
    }
    std::size_t begin = yaml.find_first_not_of(" '", at + key.size() + 1);
    std::size_t end = yaml.find('\n', begin);
    from = end;
    std::string value = yaml.substr(begin, end - begin);
    while (!value.empty() && (value.back() == '\'' || value.back() == ' ')) {
        value.pop_back();
    }
    return value;
}

std::string valueOf(const std::string& yaml, const std::string& key)
{
    std::size_t from = 0;
    return valueOf(yaml, key, from);
}

[[noreturn]] void crash()
{
    // Read through a volatile so that the compiler cannot see the write's target.
    volatile std::uintptr_t address = FaultAddress;
    *reinterpret_cast<volatile int*>(address) = 1;
    std::abort();
}

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _dir = std::filesystem::temp_directory_path() / ("kz2-crash-" + std::to_string(getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Crashes a child with the handler installed; the dump that it left, or empty.
    std::filesystem::path crashChild()
    {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            installCrashHandler(_dir.string());
            crash();
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The signal goes on to whatever handled it before, so the child dies of it or reports it.
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
        for (const auto& entry : std::filesystem::directory_iterator(_dir)) {
            return entry.path();
        }
        return {};
    }

    std::filesystem::path _dir;
};

TEST_F(CrashHandlerTest, CrashedChildLeavesADumpThatTheToolsRead)
{
    const std::filesystem::path dump = crashChild();
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump.extension(), ".dmp");
    const std::string yaml = runAndRead(std::string(KZ2_OBJ2YAML) + " " + dump.string() + " 2>&1");
    ASSERT_NE(yaml.find("--- !minidump"), std::string::npos) << yaml.substr(0, 2000);

    EXPECT_EQ(valueOf(yaml, "Exception Code"), "0xB"); // the signal: a segmentation fault
    EXPECT_EQ(std::stoull(valueOf(yaml, "Exception Address"), nullptr, 16), FaultAddress);
    EXPECT_EQ(valueOf(yaml, "Processor Arch"), "AMD64");
    EXPECT_EQ(valueOf(yaml, "Platform ID"), "Linux");

    // The crashing thread's registers put the instruction pointer inside the test program, which the
    // module list names with its build id.
    const std::uint64_t rip = hexAt(valueOf(yaml, "Thread Context"), RipOffset);
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::size_t at = 0;
    bool found = false;
    while (!found && at != std::string::npos) {
        const std::string base = valueOf(yaml, "Base of Image", at);
        const std::string size = valueOf(yaml, "Size of Image", at);
        const std::string name = valueOf(yaml, "Module Name", at);
        const std::string codeView = valueOf(yaml, "CodeView Record", at);
        if (base.empty() || name != self) {
            continue;
        }
        found = true;
        EXPECT_GE(rip, std::stoull(base, nullptr, 16));
        EXPECT_LT(rip, std::stoull(base, nullptr, 16) + std::stoull(size, nullptr, 16));
        EXPECT_EQ(codeView.substr(0, 8), "4C457042"); // an ELF build id follows
        EXPECT_GT(codeView.size(), 8u + 16u);
    }
    EXPECT_TRUE(found) << "no module " << self;

    std::size_t stack = yaml.find("Stack:");
    ASSERT_NE(stack, std::string::npos);
    EXPECT_GT(valueOf(yaml, "Content", stack).size(), 2u * 256);
    EXPECT_NE(yaml.find("Type:            LinuxMaps"), std::string::npos);
    EXPECT_NE(yaml.find("Type:            LinuxProcStatus"), std::string::npos);
}

TEST_F(CrashHandlerTest, RefusesADirectoryItCannotHold)
{
    EXPECT_FALSE(installCrashHandler(""));
    EXPECT_FALSE(installCrashHandler(std::string(8192, 'd')));
}

} // namespace
} // namespace kz2
