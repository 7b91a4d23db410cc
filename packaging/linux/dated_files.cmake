# Writes the package's dated files, the changelog and the AppStream metainfo,
# with the release's date: the last commit's, as everywhere in a release
# (without git, today's, or SOURCE_DATE_EPOCH's). Run at every build, so that
# a tree configured before the last commit packs that commit's date; a file
# is rewritten only when its text changes.
#   cmake -DSOURCE=... -DOUT=... -DPROJECT_VERSION=... -DTERVALEN_PACKAGE_VERSION=...
#         -DTERVALEN_MAINTAINER=... -DTERVALEN_APP_ID=... -P dated_files.cmake
execute_process(COMMAND git -C ${SOURCE} log -1 --format=%cs
  OUTPUT_VARIABLE TERVALEN_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
execute_process(COMMAND git -C ${SOURCE} log -1 --format=%cD
  OUTPUT_VARIABLE TERVALEN_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TERVALEN_RELEASE_DATE)
  string(TIMESTAMP TERVALEN_RELEASE_DATE "%Y-%m-%d" UTC)
  string(TIMESTAMP TERVALEN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
configure_file(${here}/${TERVALEN_APP_ID}.metainfo.xml.in ${OUT}/${TERVALEN_APP_ID}.metainfo.xml @ONLY)
configure_file(${here}/changelog.in ${OUT}/changelog @ONLY)
