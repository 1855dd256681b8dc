# Read by cpack as it makes the package: the library dependencies come from dpkg-shlibdeps
# (package dpkg-dev) where it is installed then, otherwise from the list the build gave.
# `cpack -D CPACK_TALLYO_WITHOUT_SHLIBDEPS=ON` uses the list even where dpkg-shlibdeps is there.
find_program(TALLYO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TALLYO_DPKG_SHLIBDEPS AND NOT CPACK_TALLYO_WITHOUT_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TALLYO_RUNTIME_DEPENDS}")
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_TALLYO_RUNTIME_DEPENDS}, ${CPACK_TALLYO_LIBRARY_DEPENDS}")
endif()
