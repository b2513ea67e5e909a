# Every first-party target calls kz2_warnings(); warnings are errors.
function(kz2_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Werror
        -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
        -Wno-missing-field-initializers)
    # GCC 12 reports std::variant members as maybe-uninitialized at -O3; the report is spurious.
    # Its -Wrestrict also misreads the inlined copies of std::string's operator+ at -O3 as
    # overlapping (a known fault of that release), in code that does nothing unusual.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-restrict)
    endif()
    # Clang builds only the fuzz targets: it has no local-only form of -Wshadow, and its own further
    # warnings are shown there without stopping the build, which the GCC builds gate.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -Wno-unknown-warning-option -Wno-error)
    endif()
endfunction()

# Sources of one folder, picked up as files are added.
function(kz2_sources out)
    set(all)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
        list(APPEND all ${found})
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()
