/*
 * Describes the records of a minidump as structs whose memory layout equals their layout in the
 * file. The header leads to a table of directory entries, and each entry gives a stream's type and
 * place; thread, exception and module records point on to further data in the same way. The order
 * and width of the fields are therefore part of the format and can't be rearranged.
 */
#pragma once

#include <cstdint>

namespace kz2::minidump {

// The records of the minidump file format that the crash handler writes, little-endian and packed.
#pragma pack(push, 4)

inline constexpr std::uint32_t Signature = 0x504d444d; // "MDMP"
inline constexpr std::uint32_t Version = 0xa793;

// The fixed 32-bit type matches `Directory::streamType`. The two Linux values are Breakpad's
// additions to the format.
enum StreamType : std::uint32_t {
    ThreadListStream = 3,
    ModuleListStream = 4,
    MemoryListStream = 5,
    ExceptionStream = 6,
    SystemInfoStream = 7,
    LinuxProcStatusStream = 0x47670004,
    LinuxMapsStream = 0x47670009,
};

struct Header {
    std::uint32_t signature;
    std::uint32_t version;
    std::uint32_t streamCount;
    std::uint32_t streamDirectoryRva;
    std::uint32_t checksum;
    std::uint32_t timeDateStamp;
    std::uint64_t flags;
};

// A block of the file: its size in bytes and its offset from the start of the file, not a memory
// address.
struct Location {
    std::uint32_t dataSize;
    std::uint32_t rva;
};

struct Directory {
    std::uint32_t streamType;
    Location location;
};

// Ties an address range of the crashed process to the copy of its bytes in the file.
struct MemoryDescriptor {
    std::uint64_t startOfMemoryRange;
    Location memory;
};

struct Thread {
    std::uint32_t threadId;
    std::uint32_t suspendCount;
    std::uint32_t priorityClass;
    std::uint32_t priority;
    std::uint64_t teb;
    MemoryDescriptor stack;
    Location context;
};

struct Exception {
    std::uint32_t code;
    std::uint32_t flags;
    std::uint64_t record;
    std::uint64_t address;
    // Says how many entries of `information` count; the array keeps its full 15 places regardless.
    std::uint32_t parameterCount;
    std::uint32_t alignment;
    std::uint64_t information[15];
};

struct ExceptionRecord {
    std::uint32_t threadId;
    std::uint32_t alignment;
    Exception exception;
    Location threadContext;
};

struct SystemInfo {
    std::uint16_t processorArchitecture;
    std::uint16_t processorLevel;
    std::uint16_t processorRevision;
    std::uint8_t processorCount;
    std::uint8_t productType;
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    std::uint32_t buildNumber;
    std::uint32_t platformId;
    std::uint32_t csdVersionRva;
    std::uint16_t suiteMask;
    std::uint16_t reserved;
    std::uint32_t cpuInfo[6];
};

struct FixedFileInfo {
    std::uint32_t words[13];
};

// Shows why the packing matters: `reserved0` falls at offset 92, so natural 8-byte alignment would
// move it to 96 and grow the record from 108 to 112 bytes.
struct Module {
    std::uint64_t baseOfImage;
    std::uint32_t sizeOfImage;
    std::uint32_t checksum;
    std::uint32_t timeDateStamp;
    std::uint32_t moduleNameRva;
    FixedFileInfo versionInfo;
    Location cvRecord;
    Location miscRecord;
    std::uint64_t reserved0;
    std::uint64_t reserved1;
};

// The registers of an x86-64 thread, as the format lays them out.
struct ContextAmd64 {
    std::uint64_t homes[6];
    std::uint32_t contextFlags;
    std::uint32_t mxCsr;
    // Six 16-bit selectors take 12 bytes, which puts `eflags` at offset 68 and the debug registers
    // at 72 without padding.
    std::uint16_t cs, ds, es, fs, gs, ss;
    std::uint32_t eflags;
    std::uint64_t debugRegisters[6];
    // The processor's own numbering order, with rcx and rdx before rbx, so fill these by name and
    // not by position.
    std::uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
    std::uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    std::uint64_t rip;
    // Starts at offset 256 and has the size of an FXSAVE image.
    std::uint8_t floatSave[512];
    std::uint8_t vectorRegisters[26 * 16];
    std::uint64_t vectorControl;
    std::uint64_t debugControl;
    std::uint64_t lastBranchToRip;
    std::uint64_t lastBranchFromRip;
    std::uint64_t lastExceptionToRip;
    std::uint64_t lastExceptionFromRip;
};

#pragma pack(pop)

// These stop the build when a field or the packing changes a record's size. They don't notice two
// fields of equal width being swapped.
static_assert(sizeof(Header) == 32);
static_assert(sizeof(Thread) == 48);
static_assert(sizeof(ExceptionRecord) == 168);
static_assert(sizeof(SystemInfo) == 56);
static_assert(sizeof(Module) == 108);
static_assert(sizeof(ContextAmd64) == 1232);

inline constexpr std::uint16_t ArchitectureAmd64 = 9;
inline constexpr std::uint32_t PlatformLinux = 0x8201;
inline constexpr std::uint32_t ContextAmd64Full = 0x0010000f; // control, integer, segments, floats
inline constexpr std::uint32_t CodeViewElfSignature = 0x4270454c; // "LEpB": an ELF build id follows

} // namespace kz2::minidump
