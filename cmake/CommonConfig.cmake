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
