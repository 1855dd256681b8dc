# Desktop integration: the launcher entry and the icon in the hicolor theme, next to bin/tallyo.
include(GNUInstallDirs)

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/iconwriter ${PROJECT_BINARY_DIR}/tools/iconwriter)

# The icon is drawn by the same code as the window's icon, at the sizes desktops look for.
set(TALLYO_ICON_SIZES 16 32 48 256)
set(tallyo_icon_dir ${PROJECT_BINARY_DIR}/icons/hicolor)
set(tallyo_icon_files)
foreach(size IN LISTS TALLYO_ICON_SIZES)
    list(APPEND tallyo_icon_files ${tallyo_icon_dir}/${size}x${size}/apps/tallyo.png)
endforeach()
add_custom_command(
    OUTPUT ${tallyo_icon_files}
    COMMAND tallyo-iconwriter ${tallyo_icon_dir} tallyo ${TALLYO_ICON_SIZES}
    DEPENDS tallyo-iconwriter
    COMMENT "Drawing the icon at ${TALLYO_ICON_SIZES} pixels"
    VERBATIM)
add_custom_target(tallyo-icons ALL DEPENDS ${tallyo_icon_files})

install(FILES ${PROJECT_SOURCE_DIR}/data/tallyo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS TALLYO_ICON_SIZES)
    install(FILES ${tallyo_icon_dir}/${size}x${size}/apps/tallyo.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The desktop-entry test installs this build tree into a temporary prefix and validates the entry.
if(TARGET tst_desktopfile)
    target_compile_definitions(tst_desktopfile PRIVATE
        TALLYO_CMAKE_COMMAND="${CMAKE_COMMAND}"
        TALLYO_BINARY_DIR="${PROJECT_BINARY_DIR}"
        TALLYO_DESKTOP_FILE="${PROJECT_SOURCE_DIR}/data/tallyo.desktop")
    add_dependencies(tst_desktopfile tallyo tallyo-icons)
endif()
