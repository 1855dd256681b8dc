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
# The font is found by name at run time, so no library check can see it.
find_program(TALLYO_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(TALLYO_DPKG_SHLIBDEPS)
if(TALLYO_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
else()
    # Without dpkg-dev, the libraries the program links, as Debian 12 names them.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libstdc++6, libc6, fonts-liberation2")
endif()

include(CPack)
