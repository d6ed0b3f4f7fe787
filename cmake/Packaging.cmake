# The Debian package: piecework_<version>_amd64.deb, built by CPack's DEB
# generator from the install rules (scripts/package, or cpack in a build folder).
# Library dependencies come from dpkg-shlibdeps; the ones below are what the
# client loads at run time without linking to it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME piecework)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The piecework developers <piecework@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the piecework accounting of a workshop")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Operators record per date and shift what each worker produced, tie each\n"
    "record to a requisition line, its materials and its brigade, and accept it;\n"
    "the client builds an hour timesheet and period reports on screen, on paper\n"
    "and as spreadsheets. All data lives in a PostgreSQL database shared by\n"
    "every workstation and reached through ODBC.\n"
    ".\n"
    "The package also holds piecework-db, which installs and upgrades the\n"
    "workshop's database on a site's PostgreSQL server.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_FILE_NAME "piecework_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "odbc-postgresql, libqt6sql6-odbc, unixodbc, qt6-translations-l10n, qt6-qpa-plugins, postgresql-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Packaging must not build the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
