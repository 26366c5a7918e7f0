# The packages CPack makes of a build, each of which repeats byte for byte.
#
# The hardened build on shared libraries gives a Debian package and an RPM
# package, a static Linux build a compressed tar archive named after its
# processor, a Windows build a zip archive, and any other a tar archive.

# The package's facts have one home each: its section, maintainer, summary
# and description are those of packaging/debian/control, which a Debian
# maintainer copies as it is, and its release history is NEWS.
set(control ${PROJECT_SOURCE_DIR}/packaging/debian/control)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${control})
file(STRINGS ${control} control_lines)
set(wordpage_description "")
foreach(line IN LISTS control_lines)
	if(line MATCHES "^(Section|Maintainer): (.*)")
		set(wordpage_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
	elseif(line MATCHES "^Description: (.*)")
		set(wordpage_summary "${CMAKE_MATCH_1}")
	elseif(DEFINED wordpage_summary AND line MATCHES "^ (.*)")
		string(APPEND wordpage_description "${CMAKE_MATCH_1}\n")
	endif()
endforeach()
string(STRIP "${wordpage_description}" wordpage_description)
# rpm's summaries begin with a capital.
string(SUBSTRING "${wordpage_summary}" 0 1 first)
string(SUBSTRING "${wordpage_summary}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(wordpage_rpm_summary "${first}${rest}")

# NEWS (cmake/release.cmake) in Debian's form, for the Debian package, and
# in rpm's, for the RPM package and the RPM build recipe; and the changelog
# of the Debian source package, an entry for each release, the upstream
# version with the Debian revision 1.  An entry's heading is "wordpage
# VERSION (DATE)", its items "  * " and their lines "    "; a ";" would
# split CMake's list of lines.
file(READ ${news} entries)
string(REPLACE ";" "<semicolon>" entries "${entries}")
string(REPLACE "\n" ";" entries "${entries}")
set(debian_changelog "")
set(rpm_changelog "")
set(source_changelog "")
# Each entry is written out at the next heading, or at the end.
foreach(line IN LISTS entries ITEMS "wordpage end (end)")
	string(REPLACE "<semicolon>" ";" line "${line}")
	set(heading FALSE)
	if(line MATCHES "^wordpage ([^ ]+) \\((.+)\\)$")
		set(heading TRUE)
		set(next_version ${CMAKE_MATCH_1})
		set(next_date ${CMAKE_MATCH_2})
	endif()
	if(heading AND DEFINED entry_version)
		string(APPEND debian_changelog "wordpage (${entry_version}) unstable; urgency=medium\n\n"
			"${items}\n -- ${wordpage_Maintainer}  ${entry_date}\n\n")
		string(REGEX REPLACE "^([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) .*" "\\1 \\3 \\2 \\4"
			rpm_date "${entry_date}")
		string(REPLACE "\n  * " "\n- " rpm_items "\n${items}")
		string(REPLACE "\n    " "\n  " rpm_items "${rpm_items}")
		string(REPLACE "%" "%%" rpm_items "${rpm_items}")
		string(APPEND rpm_changelog "* ${rpm_date} ${wordpage_Maintainer} - ${entry_version}-1${rpm_items}\n")
		string(APPEND source_changelog "wordpage (${entry_version}-1) unstable; urgency=medium\n\n"
			"  * New upstream release.\n\n -- ${wordpage_Maintainer}  ${entry_date}\n\n")
	endif()
	if(heading)
		set(entry_version ${next_version})
		set(entry_date ${next_date})
		set(items "")
	elseif(DEFINED entry_version AND line MATCHES "^  ")
		string(APPEND items "${line}\n")
	endif()
endforeach()
string(STRIP "${rpm_changelog}" rpm_changelog)
# The oldest entry is the Debian package's first.
string(REGEX REPLACE "  \\* New upstream release\\.(\n\n -- [^\n]*\n\n)$" "  * Initial release.\\1"
	source_changelog "${source_changelog}")
string(STRIP "${source_changelog}" source_changelog)
set(changelog ${PROJECT_BINARY_DIR}/changelog)
file(CONFIGURE OUTPUT ${changelog} CONTENT "${debian_changelog}" @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/rpm-changelog.txt CONTENT "${rpm_changelog}\n" @ONLY)
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog.txt)

# Every time stamp in a package is the release's: SOURCE_DATE_EPOCH where the
# builder sets it, else the time of the newest entry of NEWS, which the
# source archive also takes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
	set(wordpage_release_time $ENV{SOURCE_DATE_EPOCH})
else()
	include(${CMAKE_CURRENT_LIST_DIR}/release_time.cmake)
	wordpage_changelog_time(${changelog} wordpage_release_time)
endif()
set(CPACK_WORDPAGE_RELEASE_TIME ${wordpage_release_time})

# The RPM build recipe that rpmbuild -ta finds in the source archive, with
# the version, the description and the changelog above.
set(generated_source ${PROJECT_BINARY_DIR}/generated-source)
configure_file(packaging/wordpage.spec.in ${generated_source}/packaging/wordpage.spec @ONLY)
# The Debian source package's changelog, which a maintainer copies with the
# rest of packaging/debian from the source archive.
file(CONFIGURE OUTPUT ${generated_source}/packaging/debian/changelog CONTENT "${source_changelog}\n" @ONLY)

# The source archive of the release, wordpage-VERSION.tar.gz: the tracked
# files and the RPM build recipe under one folder, wordpage-VERSION, every
# time the release's.
set(source_archive ${PROJECT_NAME}-${PROJECT_VERSION})
add_custom_target(source_archive
	COMMAND ${PROJECT_SOURCE_DIR}/packaging/source_archive.sh ${PROJECT_SOURCE_DIR}
		${PROJECT_BINARY_DIR}/${source_archive}.tar.gz ${source_archive} ${wordpage_release_time}
		${generated_source}
	VERBATIM)

# The modes of the directories CPack makes.  The builder's umask still masks
# them, and the modes of the files CPack writes itself, so make package packs
# under umask 022, whatever the builder's.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# A Windows program carries the time of its link unless told not to.
if(MINGW)
	check_linker_flag(CXX LINKER:--no-insert-timestamp WORDPAGE_CAN_OMIT_TIME_STAMP)
	if(WORDPAGE_CAN_OMIT_TIME_STAMP)
		target_link_options(wordpage PRIVATE LINKER:--no-insert-timestamp)
	endif()
endif()

# Each archive of the release is named after its machine, as the table of
# machines names it (cmake/machines.txt), and a Linux one says it in its
# README; a static Linux build for the build machine, which no line names,
# is named after its processor.
if(WORDPAGE_MACHINE)
	include(${CMAKE_CURRENT_LIST_DIR}/machines.cmake)
	wordpage_machine(${WORDPAGE_MACHINE})
	set(wordpage_machine ${wordpage_archive})
else()
	string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" wordpage_machine)
endif()

# The archives' users find a README of their own in them, with the
# description above.
if(WIN32)
	set(CPACK_GENERATOR ZIP)
	if(WORDPAGE_MACHINE)
		set(CPACK_PACKAGE_FILE_NAME wordpage-${PROJECT_VERSION}-${wordpage_machine})
	endif()
	set(CPACK_WORDPAGE_ARCHIVE_README ${PROJECT_BINARY_DIR}/archive-readme.txt)
	configure_file(packaging/archive-readme-windows.in ${CPACK_WORDPAGE_ARCHIVE_README} @ONLY)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND WORDPAGE_STATIC)
	set(CPACK_GENERATOR TGZ)
	set(CPACK_PACKAGE_FILE_NAME wordpage-${PROJECT_VERSION}-linux-${wordpage_machine})
	set(CPACK_WORDPAGE_ARCHIVE_README ${PROJECT_BINARY_DIR}/archive-readme.txt)
	configure_file(packaging/archive-readme-linux.in ${CPACK_WORDPAGE_ARCHIVE_README} @ONLY)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	set(CPACK_GENERATOR DEB RPM)
else()
	set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_PACKAGE_NAME wordpage)
set(CPACK_PACKAGE_VENDOR "wordpage maintainers")
set(wordpage_maintainer ${wordpage_Maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${wordpage_summary})
set(CPACK_PACKAGE_DESCRIPTION ${wordpage_description})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_made.cmake)
set(CPACK_WORDPAGE_LICENCE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${wordpage_maintainer})
set(CPACK_DEBIAN_PACKAGE_SECTION ${wordpage_Section})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# CMake's RPM generator, 3.22's as 3.25's, reads neither the generic
# description nor a packager; rpmbuild finds the libraries the program needs
# by itself.
# The warnings rpmlint 2.4 leaves are explained in packaging/README.md.
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_PACKAGE_SUMMARY ${wordpage_rpm_summary})
set(CPACK_RPM_PACKAGE_LICENSE ISC)
# A package that may move /usr elsewhere is one rpmlint rightly objects to.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# The manual's directories belong to the system, and so does the folder of
# licences, which rpm keeps apart from the documentation.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
	/usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/wordpage/LICENSE")
# rpmbuild takes the host's name and the time of the build unless told to
# take the release's time from SOURCE_DATE_EPOCH, and stamps every file with
# its own time; the changelog's times are the entries' own.  The package has
# no links under /usr/lib/.build-id, which serve debug information that it
# does not carry.  The build has already stripped the program and compressed the
# manual, which rpmbuild would otherwise do again with its own tools.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE
	"%define packager ${wordpage_maintainer}"
	"%define _buildhost reproducible"
	"%define source_date_epoch_from_changelog 0"
	"%define use_source_date_epoch_as_buildtime 1"
	"%define clamp_mtime_to_source_date_epoch 1"
	"%define _build_id_links none"
	"%define __os_install_post %{nil}")
include(CPack)
