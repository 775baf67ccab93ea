// The sanitizer runtimes ask the executable for their default options before main() runs, so
// the options and the suppressions of JUCE's own reports apply however the tests are started
// (ctest, a direct run, a debugger). Options set in the environment still override these.
#ifdef KELVANE_SANITIZER_SUPPRESSIONS_DIR

#define KELVANE_SANITIZER_OPTIONS extern "C" __attribute__ ((visibility ("default"), used)) const char*

// intercept_tls_get_addr=0: the record of dynamic thread-local blocks that AddressSanitizer keeps
// for LeakSanitizer (GCC 12's runtime on Debian 12's C library) was seen to hold a block at a
// nonsense address (0x29d5) at the end of a test that loads and unloads plug-ins, and the leak
// check's thread stopper crashed reading it. Without the record the check scans no dynamic TLS.
KELVANE_SANITIZER_OPTIONS __asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:"
           "intercept_tls_get_addr=0";
}

KELVANE_SANITIZER_OPTIONS __lsan_default_options()
{
    return "suppressions=\"" KELVANE_SANITIZER_SUPPRESSIONS_DIR "/lsan.supp\"";
}

KELVANE_SANITIZER_OPTIONS __ubsan_default_options()
{
    return "print_stacktrace=1";
}

KELVANE_SANITIZER_OPTIONS __tsan_default_options()
{
    return "second_deadlock_stack=1:suppressions=\"" KELVANE_SANITIZER_SUPPRESSIONS_DIR "/tsan.supp\"";
}

#endif
