# Installing sanma like any desktop application, and the Debian package (CPack).
include(GNUInstallDirs)
set(PKG ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS sanma sanma_up RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/DATA DESTINATION ${CMAKE_INSTALL_DATADIR}/sanma)
install(FILES ${PKG}/sanma.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PKG}/io.github.sanma.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PKG}/icons/sanma.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PKG}/icons/sanma-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME sanma.png)
endforeach()
install(FILES ${PKG}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A user timer for the headless update, off until the user enables it for a lottery.
install(FILES ${PKG}/systemd/sanma-update@.service ${PKG}/systemd/sanma-update@.timer
        DESTINATION lib/systemd/user)
# Debian wants the changelog and the manual pages compressed.
set(GZIPPED)
foreach(f changelog sanma.1 sanma_up.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${f}.gz
    COMMAND gzip -9 -n -c ${PKG}/${f} > ${CMAKE_BINARY_DIR}/${f}.gz
    DEPENDS ${PKG}/${f} VERBATIM)
  list(APPEND GZIPPED ${CMAKE_BINARY_DIR}/${f}.gz)
endforeach()
add_custom_target(sanma_gzipped ALL DEPENDS ${GZIPPED})
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/sanma.1.gz ${CMAKE_BINARY_DIR}/sanma_up.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sanma)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "sanma developers <developers@sanma.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis tool for digit-three lotteries")
set(CPACK_PACKAGE_DESCRIPTION
    "Loads the draw histories of 3D, Pick 3 and the three-digit parts of shi shi cai\n\
lotteries, fetches new draws, draws trend and distribution charts and sum-tail\n\
tables, and narrows the numbers 000-999 down with some forty filters.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts that show the Chinese texts and Qt's Chinese button texts; the rest comes from the libraries' own packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
