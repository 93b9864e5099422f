# Build step for one manual page, run as
#   cmake -DSOURCE=page.1 -DOUTPUT=out -DVERSION=x.y [-DGZIP=/bin/gzip] -P ManPage.cmake
# Puts the project's version on the title line, so that the page cannot fall behind the
# program, and compresses it as Debian installs manual pages: gzip -9 without the file's name
# and time (-n), so that two builds give the same bytes.
foreach(variable SOURCE OUTPUT VERSION)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "ManPage.cmake: ${variable} is not set")
    endif()
endforeach()

file(READ "${SOURCE}" page)
string(REGEX MATCH "^\\.TH [^\n]*\"Brindle [^\"]*\"" title "${page}")
if(NOT title)
    message(FATAL_ERROR "${SOURCE}: the first line is not a .TH line naming \"Brindle <version>\"")
endif()
string(REGEX REPLACE "\"Brindle [^\"]*\"" "\"Brindle ${VERSION}\"" new_title "${title}")
string(LENGTH "${title}" title_length)
string(SUBSTRING "${page}" ${title_length} -1 rest)

if(GZIP)
    set(plain "${OUTPUT}.in")
    file(WRITE "${plain}" "${new_title}${rest}")
    execute_process(COMMAND "${GZIP}" -9 -n -c "${plain}"
        OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE result)
    file(REMOVE "${plain}")
    if(NOT result EQUAL 0)
        file(REMOVE "${OUTPUT}")
        message(FATAL_ERROR "gzip failed on ${SOURCE}: ${result}")
    endif()
else()
    file(WRITE "${OUTPUT}" "${new_title}${rest}")
endif()
