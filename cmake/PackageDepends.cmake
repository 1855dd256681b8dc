# Read by cpack as it makes the package: the library dependencies come from dpkg-shlibdeps
# (package dpkg-dev) where it is installed then. Without it they come from the packages that hold
# the libraries the program links, as this system names them (libqt6core6 on Debian 12,
# libqt6core6t64 on Debian 13), each bound by that package's own shlibs entry, or by the upstream
# version installed where the entry gives none: never lower than what the program was built against.
# `cpack -D CPACK_TALLYO_WITHOUT_SHLIBDEPS=ON` takes the second way even where dpkg-shlibdeps is
# there.
find_program(TALLYO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TALLYO_DPKG_SHLIBDEPS AND NOT CPACK_TALLYO_WITHOUT_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TALLYO_RUNTIME_DEPENDS}")
    return()
endif()

find_program(TALLYO_DPKG_QUERY dpkg-query)
if(NOT TALLYO_DPKG_QUERY OR NOT CPACK_TALLYO_READELF)
    message(FATAL_ERROR "The package's dependencies need dpkg-query and readelf (binutils).")
endif()
execute_process(COMMAND ${CPACK_TALLYO_READELF} -d ${CPACK_TALLYO_PROGRAM}
                OUTPUT_VARIABLE tallyo_dynamic RESULT_VARIABLE tallyo_failed)
if(tallyo_failed)
    message(FATAL_ERROR "readelf cannot read ${CPACK_TALLYO_PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" tallyo_needed "${tallyo_dynamic}")

set(tallyo_depends "")
set(tallyo_packages "")
foreach(entry IN LISTS tallyo_needed)
    string(REGEX REPLACE ".*\\[(.+)\\].*" "\\1" soname "${entry}") # [libQt6Core.so.6]
    string(REGEX REPLACE "\\.so\\..*" "" library "${soname}")    # libQt6Core
    string(REGEX REPLACE ".*\\.so\\." "" soversion "${soname}")  # 6
    execute_process(COMMAND ${TALLYO_DPKG_QUERY} -S "*/${CPACK_TALLYO_LIBRARY_ARCHITECTURE}/${soname}"
                    OUTPUT_VARIABLE holders RESULT_VARIABLE tallyo_failed ERROR_QUIET)
    # "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6"; diversions are listed too, without ": /".
    string(REGEX MATCH "(^|\n)([a-z0-9][a-z0-9+.-]+)(:[a-z0-9]+)?: /" holder "${holders}")
    if(tallyo_failed OR NOT holder)
        message(FATAL_ERROR "No installed package holds ${soname}.")
    endif()
    set(package "${CMAKE_MATCH_2}")
    set(installed "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    list(FIND tallyo_packages "${package}" seen)
    if(seen GREATER -1)
        continue() # libm is in libc6, as libc is
    endif()
    list(APPEND tallyo_packages "${package}")
    # The shlibs line "libQt6Core 6 libqt6core6t64 (>= 6.8.2+dfsg)".
    execute_process(COMMAND ${TALLYO_DPKG_QUERY} --control-show "${installed}" shlibs
                    OUTPUT_VARIABLE shlibs ERROR_QUIET)
    string(REPLACE "\n" ";" shlibs "${shlibs}")
    set(bound "")
    foreach(line IN LISTS shlibs)
        string(FIND "${line}" "${library} ${soversion} ${package}" at)
        if(at EQUAL 0)
            string(LENGTH "${library} ${soversion} ${package}" length)
            string(SUBSTRING "${line}" ${length} -1 bound)
            string(STRIP "${bound}" bound)
            break()
        endif()
    endforeach()
    if(NOT bound)
        execute_process(COMMAND ${TALLYO_DPKG_QUERY} -W -f=\${Version} "${installed}"
                        OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
        string(REGEX REPLACE "-[^-]*$" "" version "${version}") # without the Debian revision
        set(bound "(>= ${version})")
    endif()
    list(APPEND tallyo_depends "${package} ${bound}")
endforeach()
list(SORT tallyo_depends)
list(JOIN tallyo_depends ", " tallyo_depends)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TALLYO_RUNTIME_DEPENDS}, ${tallyo_depends}")
