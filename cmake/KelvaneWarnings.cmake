# Our own code compiles with these warnings and none left; JUCE's module sources keep their own.
set(KELVANE_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wnull-dereference -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough)

# Compiles an object library of our own code with exactly the JUCE configuration of the shared
# code target, so its objects can join that target without compiling the modules a second time.
function(kelvane_add_code_library name)
    add_library(${name} OBJECT ${ARGN})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE TRUE
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN TRUE)
    kelvane_use_shared_code_configuration(${name})
    kelvane_compile_in_batches(${name})
    target_compile_options(${name} PRIVATE ${KELVANE_WARNING_FLAGS})
endfunction()

# Gives a target the include folders and definitions of the shared code target (JUCE's modules
# with the plug-in's settings).
function(kelvane_use_shared_code_configuration name)
    target_include_directories(${name} PRIVATE
        ${PROJECT_SOURCE_DIR}
        $<TARGET_PROPERTY:Kelvane,INCLUDE_DIRECTORIES>
        $<TARGET_PROPERTY:KelvaneResources,INTERFACE_INCLUDE_DIRECTORIES>)
    # The embedded resources' header is generated: it must exist before this target compiles.
    add_dependencies(${name} KelvaneResources)
    target_include_directories(${name} SYSTEM PRIVATE ${JUCE_MODULES_DIR})
    target_compile_definitions(${name} PRIVATE
        $<TARGET_PROPERTY:Kelvane,COMPILE_DEFINITIONS>)
endfunction()

# Each of our files includes JUCE's module headers, and compiling what they declare is most of the
# file's compile time. Compiling our files in batches (CMake's unity build, 8 files to a batch)
# does that once per batch. Names at file scope, an anonymous namespace's included, are therefore
# shared by the files of a batch and must not repeat across files.
# A batch includes each file the way a header is included, so GCC takes a file's types in an
# anonymous namespace for a header's and would warn of every test fixture declared there.
function(kelvane_compile_in_batches name)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
endfunction()
