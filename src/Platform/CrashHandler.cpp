/*
 * Installing stores the directory, sets an alternate stack and hooks the fatal signals, keeping
 * their earlier actions. On the first such signal the handler copies the saved registers into a
 * context, reads the process's maps and status into static buffers, parses the maps into modules
 * and stack bounds, and writes the dump. All offsets are worked out before the first byte goes
 * out, so the layout function and the write functions must agree on order, sizes and padding. The
 * earlier action is put back at the end.
 */
#include "Platform/CrashHandler.h"

#include "Platform/MinidumpFormat.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <elf.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

namespace kz2 {
namespace {

namespace md = minidump;

constexpr std::size_t PathBytes = 4096;
constexpr std::size_t SignalStackBytes = 64 * 1024;
constexpr std::size_t MapsBytes = 1024 * 1024;
constexpr std::size_t StatusBytes = 8 * 1024;
constexpr std::size_t MaxModules = 512;
constexpr std::size_t MaxBuildIdBytes = 64;
// The x86-64 System V ABI lets a function use these bytes without moving the stack pointer, so
// live locals of the crashed function may lie there.
constexpr std::uint64_t StackBelowPointer = 128; // the red zone under the stack pointer, in bytes
constexpr std::uint64_t StackBytesKept = 64 * 1024; // above the stack pointer
// Both aligned() and DumpWriter::pad() round up to this, which keeps the planned offsets equal to
// the written ones.
constexpr std::size_t Alignment = 8;
// Only these signals are hooked, so State::previous is filled only at their numbers.
constexpr std::array FatalSignals {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// One loaded file, from its first mapping to the end of the last one joined to it. The path has no
// terminating null and points into State::maps, so a span is valid only until that buffer is read
// again.
struct ModuleSpan {
    std::uint64_t base;
    std::uint64_t end;
    const char* path; // into the maps text
    std::size_t pathLength;
    std::uint8_t buildId[MaxBuildIdBytes];
    std::size_t buildIdLength;
};

// Kept in static storage because the handler must not allocate, and the 1 MiB maps buffer would
// not fit on its 64 KiB signal stack.
struct State {
    bool installed = false;
    char directory[PathBytes] {};
    char dumpPath[PathBytes] {};
    alignas(16) char signalStack[SignalStackBytes] {};
    char maps[MapsBytes] {};
    std::size_t mapsLength = 0;
    char status[StatusBytes] {};
    std::size_t statusLength = 0;
    ModuleSpan modules[MaxModules] {};
    std::size_t moduleCount = 0;
    std::uint64_t stackStart = 0;
    std::uint64_t stackEnd = 0;
    struct sigaction previous[NSIG] { };
};

State s_state;
// Set by the first signal and never cleared, so a process writes at most one dump. A different
// fatal signal raised while the dump is being written skips the dump and goes straight to
// restoring the earlier action.
volatile std::sig_atomic_t s_handling = 0;

// Everything below runs inside the signal handler: system calls and plain arithmetic only.

std::size_t appendText(char* out, std::size_t at, std::size_t capacity, const char* text)
{
    // One byte is always kept for the terminator, so text that is too long is cut. The caller must
    // pass a position below the capacity; the result is the position of the terminator, ready for
    // the next append.
    while (*text != '\0' && at + 1 < capacity) {
        out[at++] = *text++;
    }
    out[at] = '\0';
    return at;
}

std::size_t appendNumber(char* out, std::size_t at, std::size_t capacity, std::uint64_t value)
{
    // The largest 64-bit value has 20 digits, so 24 places are enough.
    char digits[24];
    std::size_t count = 0;
    // Digits come out lowest first and are copied back in reverse: 305 is stored as 5, 0, 3.
    // Testing at the bottom of the loop makes zero give one digit instead of none.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && at + 1 < capacity) {
        out[at++] = digits[--count];
    }
    out[at] = '\0';
    return at;
}

// Reads a whole file of the process's own description; what does not fit is left out.
std::size_t readProcFile(const char* path, char* buffer, std::size_t capacity)
{
    std::size_t length = 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    // One read may return only part of a proc file, so reading goes on until the end, an error or
    // a full buffer. The result is not null-terminated; callers must use the length.
    while (length < capacity) {
        const ssize_t got = read(fd, buffer + length, capacity - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    close(fd);
    return length;
}

// Moves the caller's pointer past the digits and leaves it on the first other character. For "1f-"
// it returns 1 * 16 + 15 = 31 and stops on the dash. Only lower-case digits count, which is how
// the maps text writes them.
std::uint64_t parseHex(const char*& at, const char* end)
{
    std::uint64_t value = 0;
    while (at < end) {
        const char c = *at;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        ++at;
    }
    return value;
}

// Passes the rest of the current field and the spaces after it. Called on the space itself, as
// after parseHex, it just moves to the next field.
const char* skipField(const char* at, const char* end)
{
    while (at < end && *at != ' ') {
        ++at;
    }
    while (at < end && *at == ' ') {
        ++at;
    }
    return at;
}

// Reads the build id from the ELF notes in the module's first mapping, when they lie inside it.
void readBuildId(ModuleSpan& module, std::uint64_t firstMappingEnd)
{
    module.buildIdLength = 0;
    // The module is already mapped into this process, so its headers are read straight from memory
    // and no file is opened.
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(module.base);
    // The size test comes first so that the magic bytes are compared only when a whole header fits
    // in the mapping.
    if (firstMappingEnd - module.base < sizeof(Elf64_Ehdr)
        || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) {
        return;
    }
    // The program headers must lie wholly inside the first mapping, since nothing is known here
    // about the memory after it.
    const std::uint64_t tableEnd
        = module.base + header->e_phoff + std::uint64_t(header->e_phnum) * sizeof(Elf64_Phdr);
    if (header->e_phentsize != sizeof(Elf64_Phdr) || tableEnd > firstMappingEnd) {
        return;
    }
    const auto* programs = reinterpret_cast<const Elf64_Phdr*>(module.base + header->e_phoff);
    for (unsigned i = 0; i < header->e_phnum; ++i) {
        if (programs[i].p_type != PT_NOTE
            || programs[i].p_offset + programs[i].p_filesz > firstMappingEnd - module.base) {
            continue;
        }
        // The first mapping starts at file offset 0, so within it a file offset is also the
        // distance from the base.
        std::uint64_t at = module.base + programs[i].p_offset;
        const std::uint64_t end = at + programs[i].p_filesz;
        while (at + sizeof(Elf64_Nhdr) <= end) {
            const auto* note = reinterpret_cast<const Elf64_Nhdr*>(at);
            const std::uint64_t name = at + sizeof(Elf64_Nhdr);
            // Name and description are each padded to four bytes, while the note header holds
            // their unpadded sizes. With a name of 4 and a description of 20, the description
            // starts 16 bytes after the note and the next note 36 bytes after it.
            const std::uint64_t desc = name + ((note->n_namesz + 3) & ~3u);
            const std::uint64_t next = desc + ((note->n_descsz + 3) & ~3u);
            if (next > end) {
                break;
            }
            // The name size of 4 counts the null after "GNU". The limit on the description keeps
            // the copy inside ModuleSpan::buildId.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && note->n_descsz <= MaxBuildIdBytes
                && std::memcmp(reinterpret_cast<const void*>(name), "GNU", 4) == 0) {
                std::memcpy(module.buildId, reinterpret_cast<const void*>(desc), note->n_descsz);
                module.buildIdLength = note->n_descsz;
                return;
            }
            at = next;
        }
    }
}

// Collects the file-backed modules and the mapping that holds the stack pointer.
void parseMaps(State& state, std::uint64_t stackPointer)
{
    state.moduleCount = 0;
    // When no mapping holds the stack pointer both bounds stay zero, and layOutDump then gives a
    // stack of zero bytes.
    state.stackStart = state.stackEnd = 0;
    const char* at = state.maps;
    const char* end = state.maps + state.mapsLength;
    while (at < end) {
        const char* lineEnd = at;
        while (lineEnd < end && *lineEnd != '\n') {
            ++lineEnd;
        }
        // A line reads start-stop, permissions, offset, device, inode, path. The single step after
        // the first number passes the dash.
        const std::uint64_t start = parseHex(at, lineEnd);
        ++at;
        const std::uint64_t stop = parseHex(at, lineEnd);
        at = skipField(at, lineEnd);
        const bool readable = at < lineEnd && *at == 'r';
        at = skipField(at, lineEnd);
        const std::uint64_t offset = parseHex(at, lineEnd);
        // Three skips pass the offset's trailing space, the device and the inode, which leaves the
        // path. An anonymous mapping ends up at the end of the line with a path length of 0.
        at = skipField(skipField(skipField(at, lineEnd), lineEnd), lineEnd);
        const char* path = at;
        const auto pathLength = static_cast<std::size_t>(lineEnd - path);
        if (stackPointer >= start && stackPointer < stop) {
            state.stackStart = start;
            state.stackEnd = stop;
        }
        ModuleSpan* last = state.moduleCount > 0 ? &state.modules[state.moduleCount - 1] : nullptr;
        // Names such as [stack] and [vdso] do not begin with a slash and so are not taken as
        // modules.
        if (pathLength > 0 && *path == '/') {
            // A file's segments are listed one after another, so a line with the path of the last
            // module extends that module. Anonymous lines in between do not disturb this, because
            // they never become the last module.
            if (last != nullptr && last->pathLength == pathLength
                && std::memcmp(last->path, path, pathLength) == 0) {
                last->end = stop;
            } else if (offset == 0 && readable && state.moduleCount < MaxModules) {
                ModuleSpan& module = state.modules[state.moduleCount++];
                module.base = start;
                module.end = stop;
                module.path = path;
                module.pathLength = pathLength;
                readBuildId(module, stop);
            }
        }
        at = lineEnd + 1;
    }
}

// Writes the dump front to back without seeking and counts the bytes that went out. The first
// failure is remembered and turns all later writes into nothing, so callers need to test ok() only
// once, at the end.
class DumpWriter {
public:
    explicit DumpWriter(int fd)
        : _fd(fd)
    {
    }
    bool ok() const { return _ok; }
    std::uint32_t offset() const { return _offset; }

    void bytes(const void* data, std::size_t size)
    {
        const auto* at = static_cast<const char*>(data);
        while (_ok && size > 0) {
            // The raw call: the stack is copied as it is, poisoned guard bytes of checked builds too.
            const auto written = static_cast<ssize_t>(syscall(SYS_write, _fd, at, size));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                _ok = false;
                return;
            }
            // A write may take only part of the data; the rest goes out in the next round.
            at += written;
            size -= static_cast<std::size_t>(written);
            _offset += static_cast<std::uint32_t>(written);
        }
    }
    template<class T> void record(const T& value) { bytes(&value, sizeof(T)); }
    void pad()
    {
        static constexpr char Zeros[Alignment] {};
        // At offset 13 this writes 3 zeros. The outer remainder turns a full 8 into 0 when the
        // offset is already aligned.
        bytes(Zeros, (Alignment - _offset % Alignment) % Alignment);
    }

private:
    int _fd;
    std::uint32_t _offset = 0;
    bool _ok = true;
};

// Gives the offset that pad() would reach: 13 becomes 16, and 16 stays 16.
std::uint32_t aligned(std::uint32_t offset)
{
    return (offset + Alignment - 1) / Alignment * Alignment;
}

// A string of the format: its byte length, then UTF-16 units (the paths are taken as Latin-1) and
// a terminating unit.
constexpr std::size_t UnitBytes = sizeof(std::uint16_t);

// Must match what writeString puts out. An empty string takes 4 + 0 + 2 = 6 bytes, and one of 5
// characters takes 4 + 10 + 2 = 16.
std::uint32_t stringBytes(std::size_t length)
{
    return static_cast<std::uint32_t>(sizeof(std::uint32_t) + UnitBytes * length + UnitBytes);
}

void writeString(DumpWriter& out, const char* text, std::size_t length)
{
    // The stored length is in bytes and leaves out the terminating unit.
    out.record(static_cast<std::uint32_t>(UnitBytes * length));
    for (std::size_t i = 0; i < length; ++i) {
        // Going through unsigned char keeps bytes above 127 from being sign-extended into wrong
        // units.
        out.record(static_cast<std::uint16_t>(static_cast<unsigned char>(text[i])));
    }
    out.record(std::uint16_t {0});
}

void fillContext(md::ContextAmd64& context, const ucontext_t& uc)
{
#if defined(__x86_64__)
    // Register names and layout here exist only on x86-64; elsewhere the context stays as the
    // caller zeroed it.
    const greg_t* r = uc.uc_mcontext.gregs;
    context.contextFlags = md::ContextAmd64Full;
    context.rax = static_cast<std::uint64_t>(r[REG_RAX]);
    context.rbx = static_cast<std::uint64_t>(r[REG_RBX]);
    context.rcx = static_cast<std::uint64_t>(r[REG_RCX]);
    context.rdx = static_cast<std::uint64_t>(r[REG_RDX]);
    context.rsi = static_cast<std::uint64_t>(r[REG_RSI]);
    context.rdi = static_cast<std::uint64_t>(r[REG_RDI]);
    context.rbp = static_cast<std::uint64_t>(r[REG_RBP]);
    context.rsp = static_cast<std::uint64_t>(r[REG_RSP]);
    context.r8 = static_cast<std::uint64_t>(r[REG_R8]);
    context.r9 = static_cast<std::uint64_t>(r[REG_R9]);
    context.r10 = static_cast<std::uint64_t>(r[REG_R10]);
    context.r11 = static_cast<std::uint64_t>(r[REG_R11]);
    context.r12 = static_cast<std::uint64_t>(r[REG_R12]);
    context.r13 = static_cast<std::uint64_t>(r[REG_R13]);
    context.r14 = static_cast<std::uint64_t>(r[REG_R14]);
    context.r15 = static_cast<std::uint64_t>(r[REG_R15]);
    context.rip = static_cast<std::uint64_t>(r[REG_RIP]);
    context.eflags = static_cast<std::uint32_t>(r[REG_EFL]);
    // The kernel packs the selectors into one 64-bit slot, 16 bits each: cs lowest, then gs, then
    // fs. A slot of 0x33 therefore gives cs 0x33 and zero for the other two.
    const auto segments = static_cast<std::uint64_t>(r[REG_CSGSFS]);
    context.cs = static_cast<std::uint16_t>(segments & 0xffff);
    context.gs = static_cast<std::uint16_t>((segments >> 16) & 0xffff);
    context.fs = static_cast<std::uint16_t>((segments >> 32) & 0xffff);
    if (uc.uc_mcontext.fpregs != nullptr) {
        // Stops the build if the floating-point state would ever outgrow the field it is copied
        // into.
        static_assert(sizeof(*uc.uc_mcontext.fpregs) <= sizeof(context.floatSave));
        std::memcpy(context.floatSave, uc.uc_mcontext.fpregs, sizeof(*uc.uc_mcontext.fpregs));
        context.mxCsr = uc.uc_mcontext.fpregs->mxcsr;
    }
#else
    (void)context;
    (void)uc;
#endif
}

// Sizes the directory both in the layout and in writeHeaderAndDirectory, so adding a stream means
// changing this, the directory entries, the layout and the writing order together.
constexpr std::uint32_t StreamCount = 7;
constexpr std::uint32_t CountBytes = 4; // the 32-bit count that opens a list stream
constexpr std::uint32_t SignatureBytes = sizeof(md::CodeViewElfSignature); // before a module's build id

// Where each part of the dump lies, from the start of the file.
struct DumpLayout {
    std::uint64_t stackLow = 0;
    std::uint32_t stackSize = 0;
    std::uint32_t directoryRva = 0;
    std::uint32_t systemRva = 0;
    std::uint32_t csdRva = 0;
    std::uint32_t exceptionRva = 0;
    std::uint32_t threadsRva = 0;
    std::uint32_t contextRva = 0;
    std::uint32_t stackRva = 0;
    std::uint32_t memoryRva = 0;
    std::uint32_t modulesRva = 0;
    std::uint32_t namesRva = 0; // the modules' names and build ids
    std::uint32_t mapsRva = 0;
    std::uint32_t mapsSize = 0;
    std::uint32_t statusRva = 0;
    std::uint32_t statusSize = 0;
};

// The layout: header, directory, system info, exception, threads, context, stack, memory list,
// modules with their names and build ids, memory map, process status.
DumpLayout layOutDump(const State& state, const md::ContextAmd64& context)
{
    DumpLayout at;
    // The kept range is cut to the mapping that holds the stack, as bytes outside it may not be
    // readable. With rsp 0x7040 in a mapping from 0x7000 to 0x9000, the low end 0x6fc0 is raised
    // to 0x7000, the high end 0x17040 is lowered to 0x9000, and 0x2000 bytes are kept.
    at.stackLow = context.rsp - StackBelowPointer < state.stackStart ? state.stackStart
                                                                     : context.rsp - StackBelowPointer;
    const std::uint64_t stackHigh
        = context.rsp + StackBytesKept > state.stackEnd ? state.stackEnd : context.rsp + StackBytesKept;
    at.stackSize = static_cast<std::uint32_t>(stackHigh > at.stackLow ? stackHigh - at.stackLow : 0);
    at.directoryRva = sizeof(md::Header);
    at.systemRva = aligned(at.directoryRva + StreamCount * sizeof(md::Directory));
    // The version string follows the system info with no padding between, just as
    // writeSystemAndException writes them.
    at.csdRva = at.systemRva + sizeof(md::SystemInfo);
    at.exceptionRva = aligned(at.csdRva + stringBytes(0));
    at.threadsRva = aligned(at.exceptionRva + sizeof(md::ExceptionRecord));
    at.contextRva = aligned(at.threadsRva + CountBytes + sizeof(md::Thread));
    at.stackRva = aligned(at.contextRva + sizeof(md::ContextAmd64));
    at.memoryRva = aligned(at.stackRva + at.stackSize);
    at.modulesRva = aligned(at.memoryRva + CountBytes + sizeof(md::MemoryDescriptor));
    at.namesRva = aligned(
        at.modulesRva + CountBytes + static_cast<std::uint32_t>(state.moduleCount * sizeof(md::Module)));
    at.mapsRva = at.namesRva;
    // Walks the names and build ids exactly as the second loop of writeModules does, rounding up
    // after each, to find where the maps text begins.
    for (std::size_t i = 0; i < state.moduleCount; ++i) {
        at.mapsRva = aligned(at.mapsRva + stringBytes(state.modules[i].pathLength));
        at.mapsRva = aligned(
            at.mapsRva + SignatureBytes + static_cast<std::uint32_t>(state.modules[i].buildIdLength));
    }
    at.mapsSize = static_cast<std::uint32_t>(state.mapsLength);
    at.statusRva = aligned(at.mapsRva + at.mapsSize);
    at.statusSize = static_cast<std::uint32_t>(state.statusLength);
    return at;
}

void writeHeaderAndDirectory(DumpWriter& out, const DumpLayout& at, const State& state)
{
    md::Header header {};
    header.signature = md::Signature;
    header.version = md::Version;
    header.streamCount = StreamCount;
    header.streamDirectoryRva = at.directoryRva;
    header.timeDateStamp = static_cast<std::uint32_t>(time(nullptr));
    out.record(header);

    // The sizes are those of the data alone, without the padding that follows it; the list streams
    // add the count in front.
    const md::Directory directory[StreamCount] {
        {md::SystemInfoStream, {sizeof(md::SystemInfo), at.systemRva}},
        {md::ExceptionStream, {sizeof(md::ExceptionRecord), at.exceptionRva}},
        {md::ThreadListStream, {CountBytes + sizeof(md::Thread), at.threadsRva}},
        {md::MemoryListStream, {CountBytes + sizeof(md::MemoryDescriptor), at.memoryRva}},
        {md::ModuleListStream,
            {static_cast<std::uint32_t>(CountBytes + state.moduleCount * sizeof(md::Module)), at.modulesRva}},
        {md::LinuxMapsStream, {at.mapsSize, at.mapsRva}},
        {md::LinuxProcStatusStream, {at.statusSize, at.statusRva}},
    };
    out.bytes(directory, sizeof(directory));
    out.pad();
}

void writeSystemAndException(
    DumpWriter& out, const DumpLayout& at, std::uint32_t threadId, int signal, const siginfo_t& info)
{
    md::SystemInfo system {};
    system.processorArchitecture = md::ArchitectureAmd64;
    system.processorCount = static_cast<std::uint8_t>(sysconf(_SC_NPROCESSORS_ONLN));
    system.platformId = md::PlatformLinux;
    system.csdVersionRva = at.csdRva;
    out.record(system);
    // The version string is empty but still written, because the system info points at it.
    writeString(out, "", 0);
    out.pad();

    md::ExceptionRecord exception {};
    exception.threadId = threadId;
    // On Linux the exception code carries the signal number and the flags carry si_code, while the
    // address is the one the kernel reported for the fault.
    exception.exception.code = static_cast<std::uint32_t>(signal);
    exception.exception.flags = static_cast<std::uint32_t>(info.si_code);
    exception.exception.address = reinterpret_cast<std::uint64_t>(info.si_addr);
    // The exception and the thread point at the same context, which is written once, in
    // writeThread.
    exception.threadContext = {sizeof(md::ContextAmd64), at.contextRva};
    out.record(exception);
    out.pad();
}

// The one thread that crashed, its context and its stack, and the memory list that holds the stack.
void writeThread(
    DumpWriter& out, const DumpLayout& at, std::uint32_t threadId, const md::ContextAmd64& context)
{
    md::Thread thread {};
    thread.threadId = threadId;
    thread.stack = {at.stackLow, {at.stackSize, at.stackRva}};
    thread.context = {sizeof(md::ContextAmd64), at.contextRva};
    out.record(std::uint32_t {1});
    out.record(thread);
    out.pad();
    out.record(context);
    out.pad();
    // Copied from live memory. The handler normally runs on its own stack, and layOutDump has
    // already held this range to the stack's mapping.
    out.bytes(reinterpret_cast<const void*>(at.stackLow), at.stackSize);
    out.pad();
    out.record(std::uint32_t {1});
    // The memory list reuses the thread's stack descriptor, so both refer to the same bytes in the
    // file.
    out.record(thread.stack);
    out.pad();
}

void writeModules(DumpWriter& out, const DumpLayout& at, const State& state)
{
    out.record(static_cast<std::uint32_t>(state.moduleCount));
    // The records come first and must name places not yet written, so this loop works the offsets
    // out again from namesRva. With a name at 1000 and a path of 9 characters, the string takes 24
    // bytes and the build id record starts at 1024.
    std::uint32_t nameRva = at.namesRva;
    for (std::size_t i = 0; i < state.moduleCount; ++i) {
        const ModuleSpan& span = state.modules[i];
        md::Module module {};
        module.baseOfImage = span.base;
        module.sizeOfImage = static_cast<std::uint32_t>(span.end - span.base);
        module.moduleNameRva = nameRva;
        const std::uint32_t cvRva = aligned(nameRva + stringBytes(span.pathLength));
        module.cvRecord = {static_cast<std::uint32_t>(SignatureBytes + span.buildIdLength), cvRva};
        nameRva = aligned(cvRva + SignatureBytes + static_cast<std::uint32_t>(span.buildIdLength));
        out.record(module);
    }
    out.pad();
    // Writes the names and build id records in the order assumed above. A module without a build
    // id still gets its signature, so its record is never empty.
    for (std::size_t i = 0; i < state.moduleCount; ++i) {
        const ModuleSpan& span = state.modules[i];
        writeString(out, span.path, span.pathLength);
        out.pad();
        out.record(md::CodeViewElfSignature);
        out.bytes(span.buildId, span.buildIdLength);
        out.pad();
    }
}

bool writeDump(int fd, const State& state, int signal, const siginfo_t& info, const md::ContextAmd64& context)
{
    // The calls below must keep the order of the layout, because each one writes at whatever
    // offset the last one reached.
    const DumpLayout at = layOutDump(state, context);
    const auto threadId = static_cast<std::uint32_t>(syscall(SYS_gettid));
    DumpWriter out(fd);
    writeHeaderAndDirectory(out, at, state);
    writeSystemAndException(out, at, threadId, signal, info);
    writeThread(out, at, threadId, context);
    writeModules(out, at, state);
    out.bytes(state.maps, state.mapsLength);
    out.pad();
    out.bytes(state.status, state.statusLength);
    // Comparing the final offset with the planned end also catches a layout that disagrees with
    // the writers in total size, not just failed writes.
    return out.ok() && out.offset() == at.statusRva + at.statusSize;
}

// For process 4321 at second 1000 the name ends in "/crash-4321-1000.dmp". The file can be read
// and written by its owner only, and an existing file of that name is emptied.
int openDumpFile(State& state)
{
    std::size_t at = appendText(state.dumpPath, 0, PathBytes, state.directory);
    at = appendText(state.dumpPath, at, PathBytes, "/crash-");
    at = appendNumber(state.dumpPath, at, PathBytes, static_cast<std::uint64_t>(getpid()));
    at = appendText(state.dumpPath, at, PathBytes, "-");
    at = appendNumber(state.dumpPath, at, PathBytes, static_cast<std::uint64_t>(time(nullptr)));
    appendText(state.dumpPath, at, PathBytes, ".dmp");
    return open(state.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void handleSignal(int signal, siginfo_t* info, void* uc)
{
    if (s_handling == 0) {
        s_handling = 1;
        md::ContextAmd64 context {};
        fillContext(context, *static_cast<const ucontext_t*>(uc));
        s_state.mapsLength = readProcFile("/proc/self/maps", s_state.maps, MapsBytes);
        s_state.statusLength = readProcFile("/proc/self/status", s_state.status, StatusBytes);
        // Needs the maps text read just above and the stack pointer from the context, and must
        // come before writeDump, which uses the modules and stack bounds.
        parseMaps(s_state, context.rsp);
        const int fd = openDumpFile(s_state);
        bool written = false;
        if (fd >= 0) {
            written = writeDump(fd, s_state, signal, *info, context);
            // Pushes the dump to storage before the process goes down.
            fsync(fd);
            close(fd);
        }
        // Called also when the file could not be opened, with false as the result.
        DumpCallback(s_state.dumpPath, written);
    }
    // Let the signal do what it did before: a fault comes back at once when the handler returns.
    sigaction(signal, &s_state.previous[signal], nullptr);
    // A si_code of zero or less marks a signal sent by software, as abort does, which would not
    // come back by itself. It is blocked while its handler runs, so the raised one arrives once
    // the handler returns.
    if (info->si_code <= 0) {
        raise(signal);
    }
}

} // namespace

bool DumpCallback(const char* dumpPath, bool succeeded)
{
    // The 16 spare bytes hold the 11 characters of the prefix and the line end, so a path of full
    // length still fits.
    char line[PathBytes + 16];
    std::size_t at = appendText(line, 0, sizeof(line), "Dump path: ");
    at = appendText(line, at, sizeof(line), dumpPath);
    at = appendText(line, at, sizeof(line), "\n");
    // Uses write and not a stdio call because this runs inside the signal handler, where stdio
    // locks may already be held.
    [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, line, at);
    return succeeded;
}

bool installCrashHandler(const std::string& directory)
{
    // The size must stay below PathBytes to leave room for the null copied with it. A refused call
    // leaves the earlier directory in place.
    if (directory.empty() || directory.size() >= PathBytes) {
        return false;
    }
    std::memcpy(s_state.directory, directory.c_str(), directory.size() + 1);
    // Hooking twice would store this handler as its own predecessor, and the signal would then
    // never reach the action it had before.
    if (s_state.installed) {
        return true;
    }
    // A separate stack lets the handler run even when the fault is an overflow of the normal one.
    // It belongs to the calling thread only, since sigaltstack works per thread.
    stack_t stack {};
    stack.ss_sp = s_state.signalStack;
    stack.ss_size = sizeof(s_state.signalStack);
    if (sigaltstack(&stack, nullptr) != 0) {
        return false;
    }
    struct sigaction action { };
    action.sa_sigaction = handleSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : FatalSignals) {
        // Saves the earlier action in the slot from which handleSignal restores it.
        sigaction(signal, &action, &s_state.previous[signal]);
    }
    s_state.installed = true;
    return true;
}

} // namespace kz2
