# Sanitizer variants of the whole build. The flags reach every target made after this file is
# included: JUCE's module sources (they compile inside the shared code target), our libraries,
# the VST3 module, the standalone program, the tests and the benchmarks. A sanitized VST3 only
# loads into a process that carries the same sanitizer runtime, such as the tests.
#
#   address: AddressSanitizer with UndefinedBehaviourSanitizer; any undefined behaviour ends the
#            process, so a report cannot pass unnoticed in a green run.
#   thread:  ThreadSanitizer.
set(KELVANE_SANITIZER "" CACHE STRING "Sanitizer variant: empty (none), address or thread")
set_property(CACHE KELVANE_SANITIZER PROPERTY STRINGS "" address thread)

if(KELVANE_SANITIZER STREQUAL "")
    return()
elseif(KELVANE_SANITIZER STREQUAL "address")
    set(KELVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(KELVANE_SANITIZER STREQUAL "thread")
    # moodycamel's reader-writer queue (the parameter listeners) orders memory with fences, which
    # ThreadSanitizer does not model; GCC says so at every use. A race the fences prevent would be
    # reported as one.
    set(KELVANE_SANITIZER_FLAGS -fsanitize=thread)
    add_compile_options(-Wno-tsan)
else()
    message(FATAL_ERROR "KELVANE_SANITIZER must be empty, address or thread, not '${KELVANE_SANITIZER}'")
endif()

list(APPEND KELVANE_SANITIZER_FLAGS -fno-omit-frame-pointer)
add_compile_options(${KELVANE_SANITIZER_FLAGS})
add_link_options(${KELVANE_SANITIZER_FLAGS})

# Optimisation level 1 and line tables only (the last -O and -g given win): the sanitizers' reports
# keep their files and lines, and a file compiles in about 70% of its time at -O2 -g.
add_compile_options(-O1 -g1)

# The instrumentation hides initialisations from GCC's flow analysis, which then warns wrongly
# (std::regex, std::function); the normal build keeps this warning.
add_compile_options(-Wno-maybe-uninitialized)

# The test executable hands the runtimes their options and the suppressions of JUCE's own reports
# itself (tests/sanitizers), so a direct run and a run under ctest behave the same.
add_compile_definitions(
    KELVANE_SANITIZER_SUPPRESSIONS_DIR="${PROJECT_SOURCE_DIR}/tests/sanitizers")
