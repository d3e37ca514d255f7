# Installing like a desktop program: both programs, the desktop entry, the icon, the MIME types of
# workspace and ADF files, the AppStream metadata and the manual pages; and the Debian package of them.
include(GNUInstallDirs)

set(LUMEROC_HOMEPAGE "https://lumeroc.org" CACHE STRING "The project's web page, named by the AppStream metadata")
# The day this version was released, for the AppStream metadata.
set(LUMEROC_RELEASE_DATE "2026-12-13")
set(LUMEROC_APP_ID org.lumeroc.Lumeroc)
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS lumeroc-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumeroc)
    install(TARGETS lumeroc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${desktop}/${LUMEROC_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${desktop}/${LUMEROC_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/${LUMEROC_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${LUMEROC_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${desktop}/${LUMEROC_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${desktop}/icons/${size}x${size}/${LUMEROC_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${desktop}/${LUMEROC_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${LUMEROC_APP_ID}.xml)
endif()
foreach(page lumeroc lumeroc-cli)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/man/lumeroc-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET lumeroc)
    install(FILES ${PROJECT_BINARY_DIR}/man/lumeroc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME lumeroc)
set(CPACK_PACKAGE_VENDOR "BRH")
set(CPACK_PACKAGE_CONTACT "Lumeroc maintainers <maintainers@lumeroc.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily activity rhythms of collared animals")
set(CPACK_PACKAGE_DESCRIPTION "Lumeroc reads activity data files and database downloads of animal
tracking collars and draws actograms, statistical charts, rhythm analysis,
time budgets and cosinor plots, as PNG, EPS, PDF and SVG. lumeroc-cli does
the same without a window.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${LUMEROC_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so shlibdeps cannot see them: Qt's platform plugins (the window
# and offscreen) and the fonts the charts ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
