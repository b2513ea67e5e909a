# Faster builds where the tools are present: ccache for compiles, mold for links.
find_program(KZ2_CCACHE ccache)
if(KZ2_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KZ2_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KZ2_CCACHE})
endif()
find_program(KZ2_MOLD mold)
if(KZ2_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=mold)
endif()

if(KZ2_FUZZ)
    # Every library is instrumented for coverage; only the targets link the fuzzer's own main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(KZ2_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(KZ2_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
