# `cpack -G DEB` in a release build makes tallyo_<version>_<arch>.deb from the install rules.
set(TALLYO_MAINTAINER "Tallyo maintainers <maintainers@users.noreply.c-seed-887d4784.example>"
    CACHE STRING "Maintainer named in the package")

set(CPACK_PACKAGE_NAME tallyo)
set(CPACK_PACKAGE_VENDOR Tallyo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TALLYO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename a block of files into sequential names")
set(CPACK_PACKAGE_DESCRIPTION
    "Tallyo renames the files picked into its rename list, each in its own folder,\n\
to a prefix and a number padded with zeros to the width of the starting number,\n\
counting up or down in the order of the list. The new names keep each file's\n\
extension or all take a new one. A file that cannot be renamed stops the run\n\
with a message; no file is ever overwritten.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The font is found by name at run time, so no library check can see it.
set(CPACK_TALLYO_RUNTIME_DEPENDS "fonts-liberation2")
# The toolkit's Wayland plugin, loaded by name: needed on a Wayland session without XWayland only,
# where the program cannot start without it; elsewhere it runs on X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Without dpkg-shlibdeps, the libraries the program links are read from it by readelf.
get_target_property(tallyo_program_dir tallyo BINARY_DIR)
set(CPACK_TALLYO_PROGRAM "${tallyo_program_dir}/tallyo")
set(CPACK_TALLYO_READELF "${CMAKE_READELF}")
set(CPACK_TALLYO_LIBRARY_ARCHITECTURE "${CMAKE_LIBRARY_ARCHITECTURE}")
# Whether dpkg-shlibdeps is there is asked when the package is made, not when the tree is set up.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake)

include(CPack)

# The package test makes the package from a release build of its own and runs lintian on it.
if(TARGET tst_package)
    target_compile_definitions(tst_package PRIVATE
        TALLYO_CMAKE_COMMAND="${CMAKE_COMMAND}"
        TALLYO_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
        TALLYO_GENERATOR="${CMAKE_GENERATOR}"
        TALLYO_CXX_COMPILER="${CMAKE_CXX_COMPILER}"
        TALLYO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TALLYO_BINARY_DIR="${PROJECT_BINARY_DIR}"
        TALLYO_VERSION="${PROJECT_VERSION}")
endif()
