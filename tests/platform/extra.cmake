# libplist serves only as an independent oracle for the property-list tests.
pkg_check_modules(SW_LIBPLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(${exe} PRIVATE PkgConfig::SW_LIBPLIST)
