# The .debs built by scripts/package.sh, split as Debian splits a library:
#   libruvel0     the engine, libruvel.so.0
#   libruvel-dev  its header, the bare libruvel.so link, pkg-config and CMake
#                 files
#   ruvel         the program, the batch renderer and what a desktop shows
# Dependencies on system libraries come from dpkg-shlibdeps; the plugins,
# fonts and translations loaded at run time rather than linked are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "the ruvel authors <ruvel@users.noreply.github.com>")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${RUVEL_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE ruvel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps looks for libruvel.so.0 (in another package) in the build
# tree; the packages' own Depends name it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(ruvel_version_dep "libruvel0 (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_LIBRUVEL0_PACKAGE_NAME libruvel0)
set(CPACK_DEBIAN_LIBRUVEL0_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRUVEL0_PACKAGE_SHLIBDEPS ON)
# A shlibs file for every package with a shared library (only libruvel0).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_LIBRUVEL0_DESCRIPTION
    "grey images, wedges and BMP files for ruvel\n\
The engine of ruvel, a drawing tool for comic artists: 8-bit grey images\n\
held through handles, the raster primitives that lay concentration and\n\
speed lines, reduction for display, BMP files and the clipboard, behind a\n\
flat C API.")

set(CPACK_DEBIAN_LIBRUVEL-DEV_PACKAGE_NAME libruvel-dev)
set(CPACK_DEBIAN_LIBRUVEL-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRUVEL-DEV_PACKAGE_DEPENDS "${ruvel_version_dep}")
set(CPACK_COMPONENT_LIBRUVEL-DEV_DESCRIPTION
    "grey images, wedges and BMP files for ruvel - development files\n\
The C header of the ruvel engine, the link to the library, a pkg-config\n\
file (ruvel) and a CMake package (find_package(ruvel) giving the target\n\
ruvel::engine).")

set(CPACK_DEBIAN_RUVEL_PACKAGE_NAME ruvel)
set(CPACK_DEBIAN_RUVEL_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_RUVEL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUVEL_PACKAGE_DEPENDS
    "${ruvel_version_dep}, qt6-qpa-plugins, qt6-image-formats-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_RUVEL_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_COMPONENT_RUVEL_DESCRIPTION
    "concentration and speed lines over a grey picture\n\
A drawing tool for comic artists: fix a centre with the mouse and lay\n\
concentration lines or parallel speed lines one click at a time; the\n\
strokes alone are saved as a picture or copied to the clipboard. The batch\n\
renderer ruvel-render does the same for whole books without a window.")

# CPack calls ldconfig from the library package's maintainer scripts; a
# Debian library uses the ldconfig trigger instead, so the finished package
# is rewritten with the trigger and without those scripts.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebLdconfigTrigger.cmake)
include(CPack)
