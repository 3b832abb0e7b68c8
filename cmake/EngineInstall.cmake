# The library as a packager installs it: the versioned library with its development
# link, the public headers under include/kwz210/, a CMake package (kwz210::kwz210) and a
# pkg-config file. Both package files find the prefix from where they lie, so the tree
# can be installed anywhere (cmake --install --prefix, DESTDIR).
# The static layers it is made of are linked privately and whole into the shared library,
# so neither they nor SDL and the other libraries behind them are part of the package.
# The public headers are C++20 (std::span): a client of the package is compiled as such.
target_compile_features(kwz210 PUBLIC cxx_std_20)
install(TARGETS kwz210 EXPORT kwz210Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)

file(GLOB KWZ_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/include/kwz210/*.h)
list(APPEND KWZ_PUBLIC_HEADERS ${KWZ_GENERATED_INCLUDE_DIR}/kwz210/Version.h)
install(FILES ${KWZ_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kwz210 COMPONENT development)

set(KWZ_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kwz210)
install(EXPORT kwz210Targets NAMESPACE kwz210:: DESTINATION ${KWZ_CMAKE_PACKAGE_DIR} COMPONENT development)

include(CMakePackageConfigHelpers)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kwz210Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/package/kwz210Config.cmake
  INSTALL_DESTINATION ${KWZ_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/package/kwz210ConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/kwz210Config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/package/kwz210ConfigVersion.cmake
  DESTINATION ${KWZ_CMAKE_PACKAGE_DIR} COMPONENT development)

# The way up from the pkg-config folder to the prefix ("../.." for lib/pkgconfig).
set(KWZ_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH KWZ_PKGCONFIG_TO_PREFIX /prefix/${KWZ_PKGCONFIG_DIR} /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kwz210.pc.in ${CMAKE_CURRENT_BINARY_DIR}/package/kwz210.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/kwz210.pc DESTINATION ${KWZ_PKGCONFIG_DIR} COMPONENT development)
