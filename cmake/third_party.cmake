# The two C libraries sanma links: libxlsxwriter (the .xlsx exports) and libsodium (the
# installer's signature). On Linux they come from pkg-config; in a Windows cross build they
# are the static libraries scripts/windows.sh builds, found under the toolchain's find root
# (their pkg-config files, where there are any, name paths outside it).
if(WIN32)
  find_library(SANMA_XLSXWRITER_LIBRARY NAMES libxlsxwriter.a xlsxwriter REQUIRED)
  find_library(SANMA_ZLIB_LIBRARY NAMES libz.a z REQUIRED)
  find_path(SANMA_XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
  add_library(sanma_xlsxwriter INTERFACE)
  target_include_directories(sanma_xlsxwriter INTERFACE ${SANMA_XLSXWRITER_INCLUDE_DIR})
  target_link_libraries(sanma_xlsxwriter INTERFACE ${SANMA_XLSXWRITER_LIBRARY} ${SANMA_ZLIB_LIBRARY})

  find_library(SANMA_SODIUM_LIBRARY NAMES libsodium.a sodium REQUIRED)
  find_path(SANMA_SODIUM_INCLUDE_DIR sodium.h REQUIRED)
  add_library(sanma_sodium INTERFACE)
  target_include_directories(sanma_sodium INTERFACE ${SANMA_SODIUM_INCLUDE_DIR})
  target_compile_definitions(sanma_sodium INTERFACE SODIUM_STATIC)
  target_link_libraries(sanma_sodium INTERFACE ${SANMA_SODIUM_LIBRARY} advapi32)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  add_library(sanma_xlsxwriter INTERFACE)
  target_link_libraries(sanma_xlsxwriter INTERFACE PkgConfig::XLSXWRITER)
  if(SANMA_GUI)
    pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
    add_library(sanma_sodium INTERFACE)
    target_link_libraries(sanma_sodium INTERFACE PkgConfig::SODIUM)
  endif()
endif()
