# What `cmake --install` puts in place, in the GNU directories under the prefix:
#   lib/libQv_Report.so.1 (and its development link), include/QvReport/*.h, bin/qv-report,
#   lib/cmake/QvReport/ (find_package(QvReport) -> QvReport::QvReport) and
#   lib/pkgconfig/QvReport.pc.
# The static library and the command line's helper library exist for the tests only: they
# expose internals and are not installed.
include(CMakePackageConfigHelpers)

set(QV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/QvReport)

set_target_properties(Qv_Report PROPERTIES EXPORT_NAME QvReport)
install(TARGETS Qv_Report EXPORT QvReportTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

file(GLOB QV_PUBLIC_HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/include/*.h)
install(FILES ${QV_PUBLIC_HEADERS} DESTINATION ${QV_INSTALL_INCLUDEDIR} COMPONENT development)

# The program finds the library beside it in the same prefix, wherever the prefix is moved to
# (unless the library directory was given as an absolute path).
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(qv-report PROPERTIES INSTALL_RPATH "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH QV_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  set_target_properties(qv-report PROPERTIES INSTALL_RPATH "$ORIGIN/${QV_BIN_TO_LIB}")
endif()
install(TARGETS qv-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

# No find_dependency: the public headers use only the standard library, and libxml2 is a private
# dependency of the shared library.
install(EXPORT QvReportTargets NAMESPACE QvReport:: DESTINATION ${QV_INSTALL_CMAKEDIR}
  COMPONENT development)
configure_package_config_file(cmake/QvReportConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QvReportConfig.cmake INSTALL_DESTINATION ${QV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QvReportConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QvReportConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QvReportConfigVersion.cmake
  DESTINATION ${QV_INSTALL_CMAKEDIR} COMPONENT development)

# The pkg-config file names its directories relative to its own place (${pcfiledir}), so it
# stays right when the prefix is chosen at install time (cmake --install --prefix) or moved.
function(qv_pkgconfig_dir out directory)
  if(IS_ABSOLUTE "${directory}")
    set(${out} "${directory}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${directory}" PARENT_SCOPE)
  endif()
endfunction()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH QV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" QV_PC_TO_PREFIX "${QV_PC_TO_PREFIX}")
  set(QV_PC_PREFIX "\${pcfiledir}/${QV_PC_TO_PREFIX}")
endif()
qv_pkgconfig_dir(QV_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
qv_pkgconfig_dir(QV_PC_INCLUDEDIR ${QV_INSTALL_INCLUDEDIR})
configure_file(cmake/QvReport.pc.in ${CMAKE_CURRENT_BINARY_DIR}/QvReport.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QvReport.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
