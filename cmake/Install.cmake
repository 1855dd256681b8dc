# Desktop integration and documentation next to bin/tallyo: the launcher entry, the icon in the
# hicolor theme, the AppStream metadata, the manual page, the copyright and the changelog.
include(GNUInstallDirs)

# The folders an install makes are 0755 whatever the umask of whoever installs or packages (a
# group-writable 0002 is usual for users with a group of their own); the files get their modes
# from their install rules.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/iconwriter ${PROJECT_BINARY_DIR}/tools/iconwriter)

# The icon is drawn by the same code as the window's icon, at the sizes desktops look for.
set(TALLYO_ICON_SIZES 16 32 48 256)
set(tallyo_icon_dir ${PROJECT_BINARY_DIR}/icons/hicolor)
set(tallyo_icon_files)
foreach(size IN LISTS TALLYO_ICON_SIZES)
    list(APPEND tallyo_icon_files ${tallyo_icon_dir}/${size}x${size}/apps/tallyo.png)
endforeach()
# And as a scalable picture, for every other size.
list(APPEND tallyo_icon_files ${tallyo_icon_dir}/scalable/apps/tallyo.svg)
add_custom_command(
    OUTPUT ${tallyo_icon_files}
    COMMAND tallyo-iconwriter ${tallyo_icon_dir} tallyo ${TALLYO_ICON_SIZES} scalable
    DEPENDS tallyo-iconwriter
    COMMENT "Drawing the icon at ${TALLYO_ICON_SIZES} pixels"
    VERBATIM)
add_custom_target(tallyo-icons ALL DEPENDS ${tallyo_icon_files})

install(FILES ${PROJECT_SOURCE_DIR}/data/tallyo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# A folder's context menu: the launcher entry names no file type, so that it can never become what
# opens folders; these are no launchers and are never made a default. Dolphin's service menu, the
# FileManager-Actions entry that PCManFM reads, and Nemo's action.
install(FILES ${PROJECT_SOURCE_DIR}/data/tallyo-servicemenu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus
        RENAME tallyo.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/tallyo-folder-action.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/file-manager/actions RENAME tallyo.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/tallyo.nemo_action DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
install(FILES ${PROJECT_BINARY_DIR}/data/org.example.tallyo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TALLYO_ICON_SIZES)
    install(FILES ${tallyo_icon_dir}/${size}x${size}/apps/tallyo.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${tallyo_icon_dir}/scalable/apps/tallyo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE.
set(tallyo_data_dir ${PROJECT_BINARY_DIR}/data)
# (tallyo_license and TALLYO_COPYRIGHT are read at the top.)
string(FIND "${tallyo_license}" "Permission is hereby granted" tallyo_license_start)
string(SUBSTRING "${tallyo_license}" ${tallyo_license_start} -1 tallyo_license_text)
string(STRIP "${tallyo_license_text}" tallyo_license_text)
string(REPLACE "\n\n" "\n.\n" tallyo_license_text "${tallyo_license_text}")
string(REPLACE "\n" "\n " TALLYO_LICENSE_TEXT " ${tallyo_license_text}")
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${tallyo_data_dir}/copyright @ONLY)

# AppStream 1.0 (Debian 13) names the developer in <developer>, which 0.16 (Debian 12) does not
# know, and calls 0.16's <developer_name> deprecated: the metadata takes the form that the
# AppStream here reads, the newer one where none is installed.
find_program(TALLYO_APPSTREAMCLI appstreamcli)
set(tallyo_appstream_version 1.0)
if(TALLYO_APPSTREAMCLI)
    execute_process(COMMAND ${TALLYO_APPSTREAMCLI} --version OUTPUT_VARIABLE tallyo_appstream ERROR_QUIET)
    if(tallyo_appstream MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)?)")
        set(tallyo_appstream_version ${CMAKE_MATCH_1})
    endif()
endif()
if(tallyo_appstream_version VERSION_LESS 1.0)
    set(TALLYO_METAINFO_DEVELOPER "  <developer_name>The Tallyo developers</developer_name>")
else()
    set(TALLYO_METAINFO_DEVELOPER "  <developer id=\"org.example\">\n    <name>The Tallyo developers</name>\n  </developer>")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/org.example.tallyo.metainfo.xml ${tallyo_data_dir}/org.example.tallyo.metainfo.xml
               @ONLY)

# The manual page names this version; it and the changelog are compressed as Debian wants them,
# at the highest level and without a name or time stamp, so the package is the same on every build.
configure_file(${PROJECT_SOURCE_DIR}/data/tallyo.1 ${tallyo_data_dir}/tallyo.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog ${tallyo_data_dir}/changelog COPYONLY)
set(tallyo_compressed)
foreach(file IN ITEMS tallyo.1 changelog)
    add_custom_command(
        OUTPUT ${tallyo_data_dir}/${file}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${file}.tmp
        COMMAND gzip -9nf ${file}.tmp
        COMMAND ${CMAKE_COMMAND} -E rename ${file}.tmp.gz ${file}.gz
        DEPENDS ${tallyo_data_dir}/${file}
        WORKING_DIRECTORY ${tallyo_data_dir}
        COMMENT "Compressing ${file}"
        VERBATIM)
    list(APPEND tallyo_compressed ${tallyo_data_dir}/${file}.gz)
endforeach()
add_custom_target(tallyo-docs ALL DEPENDS ${tallyo_compressed})

install(FILES ${tallyo_data_dir}/tallyo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${tallyo_data_dir}/copyright ${tallyo_data_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyo)

# A stripped program (the package's, `cmake --install --strip`) also loses the compilers' notes,
# as Debian strips its programs.
install(CODE "
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/tallyo\" COMMAND_ERROR_IS_FATAL ANY)
endif()")

# The desktop-entry test installs this build tree into a temporary prefix and validates the entry.
if(TARGET tst_desktopfile)
    target_compile_definitions(tst_desktopfile PRIVATE
        TALLYO_CMAKE_COMMAND="${CMAKE_COMMAND}"
        TALLYO_BINARY_DIR="${PROJECT_BINARY_DIR}"
        TALLYO_DESKTOP_FILE="${PROJECT_SOURCE_DIR}/data/tallyo.desktop"
        TALLYO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(tst_desktopfile tallyo tallyo-icons tallyo-docs)
endif()
