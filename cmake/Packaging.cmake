# Installation of the app for desktop Linux (cmake --install) and its Debian package (cpack -G DEB):
# the executable, a desktop entry, the icon as SVG and in the usual PNG sizes, and AppStream
# metainfo, all named by the app's id.
include(GNUInstallDirs)

set(VOCARIX_APP_ID org.vocarix.Companion)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS vocarix-companion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_dir}/${VOCARIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${packaging_dir}/${VOCARIX_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${VOCARIX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${VOCARIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The PNG icons are rendered from the SVG at build time.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
install(FILES ${packaging_dir}/${VOCARIX_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(icon_pngs "")
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${VOCARIX_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging_dir}/${VOCARIX_APP_ID}.svg
    DEPENDS ${packaging_dir}/${VOCARIX_APP_ID}.svg VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(app-icons ALL DEPENDS ${icon_pngs})

# The headless mode as a systemd user service. Installed where the user's service manager finds it
# (nothing enables it by itself): `systemctl --user enable --now` is all a microphone box needs.
install(FILES ${packaging_dir}/vocarix-companion-headless.service DESTINATION lib/systemd/user)

set(CPACK_PACKAGE_NAME vocarix-companion)
set(CPACK_PACKAGE_VENDOR "Vocarix")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wireless microphone for the Vocarix karaoke game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vocarix Companion developers <companion@vocarix.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "wireless microphone for the Vocarix karaoke game\n Turns this device into a wireless microphone for the Vocarix karaoke game running\n on a computer in the same network: finds the game, detects the pitch of every\n sung beat and streams it to the game, and shows the game's song library.")
# The shared libraries the executable links are found by dpkg-shlibdeps; what Qt loads at run time
# (the GStreamer elements of its audio backend) has to be named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-pulseaudio, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland, fonts-dejavu-core")
include(CPack)
