# Installation and packaging.
#
#   cmake --install <build dir> --prefix <prefix>
#
# puts termsift and leafcite in <prefix>/bin, their manual pages in
# <prefix>/share/man/man1, the stop-word lists (which termsift also has
# built in) in <prefix>/share/termsift/stop-words and the licence in
# <prefix>/share/doc. Running cpack in the build directory makes a
# Debian package of the same files, installed under /usr.
include(GNUInstallDirs)

install(TARGETS termsift leafcite RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/man/termsift.1
  ${PROJECT_SOURCE_DIR}/man/leafcite.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/share/stop-words
  DESTINATION ${CMAKE_INSTALL_DATADIR}/termsift)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME termsift)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "termsift maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keywords and page references for a back-of-the-book index")
# The summary becomes the first line of the package description; this is the
# rest, which CPack indents.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "termsift reads a PDF, or the page text of a document (plain text with a
formfeed between pages, as pdftotext writes it), and picks out the words
that are concentrated in a few consecutive pages. leafcite prints, for every
keyword and every run of adjacent keywords of an edited keyword list, the
pages on which it occurs, under the document's own page labels, taken from
the PDF or from a document data file.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS poppler-utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The package depends on the shared libraries that the programs link; let
# dpkg-shlibdeps (package dpkg-dev) work them out where it is available.
find_program(TERMSIFT_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(TERMSIFT_DPKG_SHLIBDEPS)
if(TERMSIFT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  if(TERMSIFT_PDF)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libpoppler-cpp0v5")
  endif()
endif()

include(CPack)
