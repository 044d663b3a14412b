# Run by CPack on the staged tree before it is packed: what only the Debian
# package carries. Compressed with gzip -9n, so no name or time goes into the
# .gz and the same sources give the same bytes.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")

# What this step writes is 0644 whatever the packager's umask or checkout.
function(bv_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
  file(CHMOD "${file}.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# CPack strips the program; what the strip leaves of the compiler's notes goes too.
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                "${root}/bin/${CPACK_PACKAGE_NAME}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip ${root}/bin/${CPACK_PACKAGE_NAME} failed")
endif()

file(GLOB manual_pages "${root}/share/man/man*/*.[1-9]")
foreach(page IN LISTS manual_pages)
  bv_gzip("${page}")
endforeach()

file(COPY_FILE "${CPACK_BV_PACKAGING_DIR}/changelog.Debian" "${doc}/changelog.Debian")
bv_gzip("${doc}/changelog.Debian")

# lintian is told that ncurses is linked in on purpose (cmake/program_link.cmake).
set(overrides "${root}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
foreach(directory "${root}/share/lintian" "${overrides}")
  file(CHMOD "${directory}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()
file(COPY_FILE "${CPACK_BV_PACKAGING_DIR}/lintian-overrides" "${overrides}/${CPACK_PACKAGE_NAME}")
file(CHMOD "${overrides}/${CPACK_PACKAGE_NAME}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The copyright file in Debian's machine-readable form, from the repository's
# LICENSE: its title names the licence, its "Copyright (c)" line the holders,
# and the text follows indented, with " ." for a blank line as the form asks.
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" license)
string(REGEX MATCH "^([^\n]*) License\n\n+(.*[^\n])\n*$" license "${license}")
set(license_name "${CMAKE_MATCH_1}")
set(license_text "${CMAKE_MATCH_2}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holders "${license_text}")
if(license_name STREQUAL "" OR holders STREQUAL "")
  message(FATAL_ERROR "${CPACK_RESOURCE_FILE_LICENSE}: no licence title or copyright line")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REGEX REPLACE "\n" "\n " license_text "${license_text}")
# The program holds ncurses, linked in from its archives; its notice must go with it.
file(READ "${CPACK_BV_NCURSES_COPYRIGHT}" ncurses)
string(REGEX REPLACE "\n+$" "" ncurses "${ncurses}")
string(REGEX REPLACE "\n\n" "\n.\n" ncurses "${ncurses}")
string(REGEX REPLACE "\n" "\n " ncurses "${ncurses}")
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Comment: The program holds ncurses (libncursesw and libtinfo, linked in from
 their static archives), under the copyright and notices of its Debian package:
 .
 ${ncurses}

Files: *
Copyright: ${holders}
License: ${license_name}
 ${license_text}
")
file(CHMOD "${doc}/copyright" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
