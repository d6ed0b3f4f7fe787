# The Windows installer: piecework-<version>-win64-setup.exe, built by CPack's
# NSIS generator (scripts/windows package). It carries the program, the DLLs
# and Qt plugins it loads (by the list below: this Qt has no windeployqt), Qt's
# Russian texts and an uninstaller; it installs silently with /S.

# The Qt libraries and plugins, from the Windows Qt the build found.
find_package(Qt6 REQUIRED COMPONENTS Charts OpenGL OpenGLWidgets)
install(IMPORTED_RUNTIME_ARTIFACTS
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Charts Qt6::OpenGL
    Qt6::OpenGLWidgets
    RUNTIME DESTINATION bin)
# Installs a Qt plugin into bin/TYPE, beside the program, where Qt looks first.
# The plugin's package is read here when its module did not read it already.
# pw_install_qt_plugin(MODULE PLUGIN TYPE [OPTIONAL])
function(pw_install_qt_plugin module plugin type)
    if(NOT TARGET Qt6::${plugin})
        include(${Qt6${module}_DIR}/Qt6${plugin}Config.cmake OPTIONAL)
    endif()
    if(NOT TARGET Qt6::${plugin})
        if("OPTIONAL" IN_LIST ARGN)
            return()
        endif()
        message(FATAL_ERROR "The Windows Qt has no ${plugin}")
    endif()
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${plugin}
            LIBRARY DESTINATION bin/${type} RUNTIME DESTINATION bin/${type})
endfunction()
# Without its platform plugin the program hangs at start without a word.
pw_install_qt_plugin(Gui QWindowsIntegrationPlugin platforms)
pw_install_qt_plugin(Sql QODBCDriverPlugin sqldrivers)
# The native look; the program works without it.
pw_install_qt_plugin(Widgets QWindowsVistaStylePlugin styles OPTIONAL)
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_prefix ${qt_core_dll}/../.. ABSOLUTE)
install(FILES ${qt_prefix}/translations/qtbase_ru.qm DESTINATION translations)

# The compiler's runtime, zlib and libxlsxwriter.
set(runtime_dlls)
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}")
        find_file(found_${dll} ${dll} PATHS /usr/${mingw_triplet}/lib NO_DEFAULT_PATH REQUIRED)
        set(found ${found_${dll}})
    endif()
    list(APPEND runtime_dlls ${found})
endforeach()
find_file(XLSXWRITER_DLL NAMES libxlsxwriter.dll xlsxwriter.dll
          HINTS ${XLSXWRITER_LIBRARY_DIRS}/../bin ${XLSXWRITER_LIBRARY_DIRS} REQUIRED)
list(APPEND runtime_dlls ${XLSXWRITER_DLL})
install(FILES ${runtime_dlls} DESTINATION bin)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME piecework)
set(CPACK_PACKAGE_VENDOR "The piecework developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "piecework-${PROJECT_VERSION}-win64-setup")
set(CPACK_PACKAGE_INSTALL_DIRECTORY piecework)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY piecework)
set(CPACK_PACKAGE_EXECUTABLES "piecework;Сдельный учёт")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Сдельный учёт")
set(CPACK_NSIS_DISPLAY_NAME "Сдельный учёт ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PIECEWORK_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${PIECEWORK_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME bin/piecework.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
# Debian's makensis makes a 32-bit installer unless told otherwise; the
# wrapper asks for a 64-bit Unicode one (a 64-bit Wine runs no other).
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/scripts/windows-lib/makensis64)
set(CPACK_STRIP_FILES ON)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
