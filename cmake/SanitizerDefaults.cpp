// Linked into the sanitized programs only: the runtime reads these before its environment
// variables, which may still change any of them.
//
// With this C library the runtime's record of the thread-local blocks of libraries loaded at run
// time goes stale (the software GL driver loads several), and the leak checker's tracer then
// faults at exit while scanning a range that is no longer mapped, failing a process that leaked
// nothing. Without that record the checker still scans every thread's stack and static blocks.
extern "C" const char* __asan_default_options() // NOLINT: the name the runtime looks up
{
    return "intercept_tls_get_addr=0";
}
