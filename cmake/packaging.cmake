# The Debian package, built by `make deb` with CPack's DEB generator from a
# build of its own with Debian's flags (build-deb). The sample door directory goes with
# every install; the copyright file, the Debian changelog and the compressed
# manual page only into the package (packaging/deb_staging.cmake).

install(DIRECTORY demo/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Directories made by an install are 0755 whatever the umask of the packager.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bvconfig)
# The project version in digits (the screens show it with the letter O).
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration and maintenance console of the Brivelle BBS door")
set(CPACK_PACKAGE_DESCRIPTION
"bvconfig is the sysop's local console of the Brivelle BBS door, in an
80-column colour text screen on any terminal (xterm, tmux, a Linux console,
over SSH). Run in the door's directory, it edits the configuration file
BRIVELLE.CFG through a summary screen and one editor per setting, maintains
the automessage file BRIVELLE.DAT (list, add, edit, delete, mass kill and
made-up posts) and pages through the door's log and message files with
keyword search.

The same work is scriptable for boards with many nodes: bvconfig config
list|get|set|unset, automsg list|post|delete|kill|watch and check, with JSON
output, documented exit statuses and the editors' own rules; automsg watch
prints each new post as it comes.

Every change is an update of the door file as it is now, under its POSIX
record lock, shared safely with the door's other nodes. The file is
rewritten in place, never renamed over, so links, owner and mode stay, and
a journal beside it is flushed first: a crash, a kill or a full disk never
leaves a half-written door file, and the next run finishes or undoes an
interrupted rewrite. A sample door directory is in
/usr/share/doc/bvconfig/examples.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The bvconfig developers <maintainers@bvconfig.invalid>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The completion file does nothing without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/deb_staging.cmake)
set(CPACK_BV_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
# ncurses' copyright and notices, which go with the program that holds it.
set(CPACK_BV_NCURSES_COPYRIGHT /usr/share/doc/libncurses-dev/copyright)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
