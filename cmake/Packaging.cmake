# The .deb built by scripts/package.sh. Its dependencies come from
# dpkg-shlibdeps over the installed program and engine, so Qt and the Qt
# platform plugins come along; the plugins, fonts and translations that are
# loaded at run time rather than linked are named here.
set(CPACK_GENERATOR DEB)
# The licence in the form Debian reads it (DEP-5), where every package keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_NAME ruvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ruvel developers <ruvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "concentration and speed lines over a grey picture")
set(CPACK_PACKAGE_DESCRIPTION
    "A drawing tool for comic artists: fix a centre with the mouse and lay\n\
concentration lines or parallel speed lines one click at a time; the strokes\n\
alone are saved as a picture or copied to the clipboard.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The engine ships in the same package; dpkg-shlibdeps finds it there through
# the program's RPATH.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
