# Run by CPack after it installed the files into its staging folder and before it packs them:
# fails when the staging folder holds anything that only development needs.
if(CPACK_BRINDLE_INSTRUMENTED)
    message(FATAL_ERROR "This build folder has sanitizers or fuzzing on; "
                        "build the package with the package preset")
endif()
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY OR NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
    message(FATAL_ERROR "PackageContents.cmake: no staging folder to check")
endif()
file(GLOB_RECURSE staged RELATIVE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(unwanted)
foreach(file IN LISTS staged)
    if(file MATCHES "(^|/)include/|\\.(a|h|hpp|cmake|pc)$"
       OR file MATCHES "(^|/)[^/]*([Tt]est|[Bb]ench|[Ff]uzz|gtest|gmock|xpm_to_png)[^/]*$")
        list(APPEND unwanted "${file}")
    endif()
endforeach()
if(unwanted)
    list(JOIN unwanted "\n  " listed)
    message(FATAL_ERROR "These files do not belong in the package:\n  ${listed}")
endif()
