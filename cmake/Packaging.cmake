# Installing viderur as a Linux desktop application and packing it for Debian with CPack.
# Included last from the top-level CMakeLists.txt, once every target exists. The credentials
# tool installs itself from its own folder; everything else a workstation needs is placed here:
# the program, its desktop entry, the icon in the hicolor theme, the man pages and the Debian
# package's own documents. Not for Windows, whose build ships no installer.
#
#   cmake --preset release && cmake --build --preset release --target package
#   apt install ./build/release/viderur_*.deb

set(packaging_src "${PROJECT_SOURCE_DIR}/app/packaging")
set(packaging_out "${PROJECT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${packaging_out}")

# --- the program -------------------------------------------------------------------------------

if(TARGET viderur)
    install(TARGETS viderur RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
    message(WARNING "packaging: there is no target viderur; the package would lack the program")
endif()

# --- desktop entry and icon -----------------------------------------------------------------

install(FILES "${packaging_src}/viderur.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The bitmap generator draws the icon at each of these sizes (tools/bitmaps).
foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES "${VIDERUR_ASSET_DIR}/viderur-${size}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
        RENAME viderur.png)
endforeach()

# --- the examination session ---------------------------------------------------------------
# A session the display manager lists: openbox set up to offer nothing beside the program, which
# the session starts again after each examination. The script finds the program beside itself
# and openbox's configuration under ../share, so it works from any prefix.
set(session_src "${PROJECT_SOURCE_DIR}/app/session")
install(PROGRAMS "${session_src}/viderur-session" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${session_src}/openbox-rc.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/viderur/session")
install(FILES "${session_src}/viderur.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/xsessions")

# --- man pages and the Debian documents, compressed as Debian wants them ----------------------

# The package revision: bump it when only the packaging changes.
set(VIDERUR_DEB_RELEASE 1)
set(VIDERUR_DEB_VERSION "${PROJECT_VERSION}-${VIDERUR_DEB_RELEASE}")
# Honours SOURCE_DATE_EPOCH, so a reproducible build gets a reproducible changelog.
string(TIMESTAMP VIDERUR_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${packaging_src}/changelog.Debian.in" "${packaging_out}/changelog.Debian" @ONLY)

# gzip -n leaves the name and time out of the header, so the bytes depend on the text alone.
set(compressed "")
foreach(pair IN ITEMS "${packaging_src}/viderur.1|viderur.1"
                      "${packaging_src}/viderur-operator.1|viderur-operator.1"
                      "${packaging_src}/viderur-session.1|viderur-session.1"
                      "${packaging_out}/changelog.Debian|changelog.Debian")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(OUTPUT "${packaging_out}/gz/${name}.gz"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_out}/gz"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${packaging_out}/gz/${name}"
        COMMAND gzip -9nf "${packaging_out}/gz/${name}"
        DEPENDS "${source}"
        COMMENT "Compressing ${name}" VERBATIM)
    list(APPEND compressed "${packaging_out}/gz/${name}.gz")
endforeach()
add_custom_target(viderur_packaging_files ALL DEPENDS ${compressed})
add_dependencies(viderur_packaging_files viderur_assets)

install(FILES "${packaging_out}/gz/viderur.1.gz" "${packaging_out}/gz/viderur-operator.1.gz"
    "${packaging_out}/gz/viderur-session.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${packaging_src}/copyright" "${packaging_out}/gz/changelog.Debian.gz"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/viderur")
install(FILES "${packaging_src}/lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME viderur)

# --- the Debian package -------------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
# The values below reach CPack as written, without a second round of CMake escapes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME viderur)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "viderur maintainers")
set(CPACK_PACKAGE_CONTACT "viderur maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen two-pass personality questionnaire")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${VIDERUR_DEB_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The linked libraries (Qt, libpulse, libsndfile, libsodium, X11) come from dpkg-shlibdeps. Listed
# by hand: what is needed without being linked. The layout is measured in the Liberation fonts.
# The xcb platform plugin ships in libqt6gui6, which is linked; the cues need a sound server
# (PulseAudio or PipeWire's PulseAudio service) to be heard.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The examination session runs openbox, xset to keep the screen from blanking, and, to tell the
# operator why it stops, xmessage.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, openbox, x11-utils, x11-xserver-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
# CPack puts the summary above this as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[viderur administers a personality-accentuation questionnaire of 25 topics to
one examined person at a time, at a workstation set aside for it. In the first
pass the person ticks, for each topic, the statements that fit most; in the
second, those that fit least.
.
While it runs, the program takes the desktop over: one maximised window, panels
hidden, the keyboard layout switched for each stage, the pointer parked, and a
sound cue at the start and the end. Nothing of this is restored afterwards. The
choices and the time spent on each step are kept in memory only; no file is
written. All texts are in Russian.
.
The operator's sign-in credentials are set with viderur-operator.]])

# `package_source`: the sources alone, without build trees or the repository.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "viderur-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.cache/" "/build/")

include(CPack)
