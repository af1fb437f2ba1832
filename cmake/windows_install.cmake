# The Windows installer (CPack's NSIS generator): the two programs with every DLL they load
# beside them (Qt, the compiler's run-time), Qt's plugins in the folders Qt looks for them in
# beside the program, Qt's Chinese texts, the sample histories, a Start-menu entry and a
# desktop link with the icon, and an uninstaller.
#
#   <install>\bin\sanma.exe, sanma_up.exe, Qt6*.dll, lib*.dll
#   <install>\bin\platforms\ styles\ tls\ imageformats\   (Qt's plugins)
#   <install>\bin\translations\qtbase_zh_CN.qm
#   <install>\share\sanma\DATA\                         (copied to the user's AppData at the first start)

install(TARGETS sanma sanma_up RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/DATA DESTINATION share/sanma)

# Qt's DLLs, from the cross-built Qt the build is configured with.
set(qt_bin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
foreach(module Core Gui Widgets Network)
  install(FILES ${qt_bin}/Qt6${module}.dll DESTINATION bin)
endforeach()
install(FILES ${qt_plugins}/platforms/qwindows.dll DESTINATION bin/platforms)
install(FILES ${qt_plugins}/styles/qwindowsvistastyle.dll DESTINATION bin/styles)
install(FILES ${qt_plugins}/tls/qschannelbackend.dll ${qt_plugins}/tls/qcertonlybackend.dll
        DESTINATION bin/tls)
install(FILES ${qt_plugins}/imageformats/qico.dll DESTINATION bin/imageformats)

# The compiler's run-time DLLs, where the cross compiler keeps them.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    find_file(path_${dll} ${dll} PATHS /usr/${CMAKE_CXX_COMPILER_TARGET} /usr/x86_64-w64-mingw32
              PATH_SUFFIXES lib bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(path ${path_${dll}})
  endif()
  install(FILES ${path} DESTINATION bin)
endforeach()

# Qt's own texts in Chinese (standard buttons, dialogs): Debian's translation files serve
# both systems.
set(SANMA_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's .qm files")
install(FILES ${SANMA_QT_TRANSLATIONS}/qtbase_zh_CN.qm DESTINATION bin/translations)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/sanma)

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME sanma)
set(CPACK_PACKAGE_VENDOR sanma)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME sanma-${PROJECT_VERSION}-win64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY sanma)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY sanma)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "青岚数阵三码通析")
set(CPACK_PACKAGE_EXECUTABLES sanma "青岚数阵三码通析")
set(CPACK_CREATE_DESKTOP_LINKS sanma)
set(CPACK_NSIS_PACKAGE_NAME "青岚数阵三码通析")
set(CPACK_NSIS_DISPLAY_NAME "青岚数阵三码通析")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/sanma.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/icons/sanma.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\sanma.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit program (it also runs where Windows has no 32-bit
# layer, as under a 64-bit-only Wine); it is a Unicode one, which the Chinese names need.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
