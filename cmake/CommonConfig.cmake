# Warnings and Qt defines shared by every target of the project.
add_library(brindle_common INTERFACE)
target_compile_options(brindle_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(brindle_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)
target_include_directories(brindle_common INTERFACE ${PROJECT_SOURCE_DIR})

set(BRINDLE_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(BRINDLE_SANITIZE)
    target_compile_options(brindle_common INTERFACE
        -fsanitize=${BRINDLE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(brindle_common INTERFACE -fsanitize=${BRINDLE_SANITIZE})
endif()

# brindle_add_fuzz_target(name library source): a libFuzzer target (clang only) over one of the
# readers of what the program finds on disk. Its source lives with the tests but is built apart
# from them, as the fuzz preset builds no tests; scripts/fuzz.sh runs it.
function(brindle_add_fuzz_target name library source)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "BRINDLE_BUILD_FUZZ needs clang for libFuzzer")
    endif()
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE brindle_common ${library})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Debian's build flags, as dpkg-buildpackage gives them to a package build: fortified functions,
# stack protector, read-only relocations bound at start, position-independent executables.
# Off by default; the package preset turns it on, so that the .deb is hardened however built.
option(BRINDLE_DEBIAN_BUILD_FLAGS "Build with the flags of dpkg-buildflags (hardening=+all)" OFF)
if(BRINDLE_DEBIAN_BUILD_FLAGS)
    find_program(BRINDLE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${BRINDLE_DPKG_BUILDFLAGS} --get ${flags}
            OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(value UNIX_COMMAND "${value}")
        if(flags STREQUAL LDFLAGS)
            target_link_options(brindle_common INTERFACE ${value})
        else()
            target_compile_options(brindle_common INTERFACE ${value})
        endif()
    endforeach()
endif()
