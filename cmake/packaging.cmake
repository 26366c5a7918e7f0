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
	set(wordpage_release_time ${wordpage_news_time})
endif()
set(CPACK_WORDPAGE_RELEASE_TIME ${wordpage_release_time})

# The RPM build recipe that rpmbuild -ta finds in the source archive, with
# the version, the description and the changelog above, and the header
# fields that the RPM package of make package has too.
set(wordpage_vendor "wordpage maintainers")
set(wordpage_rpm_licence ISC)
set(wordpage_rpm_group Applications/Text)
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

# The README for users, of the Linux archives and of every install, from
# one text, packaging/readme.in, with the description above: what the
# program does, how to run it, its manual, how to remove it, its licence
# and its history.  An install's prefix may be given as late as the
# install, so its README names no folder of it.
function(wordpage_user_readme output kind)
	if(kind STREQUAL "archive")
		set(wordpage_readme_for " for Linux (${wordpage_machine})")
		string(JOIN "\n" wordpage_readme_where
			"The program is bin/wordpage in this folder.  It is a static program: it"
			"needs no installation, no library and nothing else of the system it runs"
			"on.  From this folder, in a terminal:")
		set(wordpage_readme_command bin/wordpage)
		string(JOIN "\n" wordpage_readme_path ""
			"To run it by name from anywhere, copy bin/wordpage into a folder on your"
			"PATH, such as ~/.local/bin." "")
		set(wordpage_readme_manual "man ./share/man/man1/wordpage.1")
		string(JOIN "\n" wordpage_readme_removing
			"Remove this folder: the program keeps nothing anywhere else.  A copy you"
			"put on your PATH goes with its own rm.")
		string(JOIN "\n" wordpage_readme_licence "in the file LICENSE.  The"
			"history of its releases is share/doc/wordpage/NEWS.")
	else()
		set(wordpage_readme_for "")
		string(JOIN "\n" wordpage_readme_where
			"The program is wordpage, in the bin folder of the prefix it was installed"
			"into: /usr/bin for a package, /usr/local/bin for make install unless it"
			"was given another.  Where that folder is on your PATH, in a terminal:")
		set(wordpage_readme_command wordpage)
		set(wordpage_readme_path "")
		set(wordpage_readme_manual "man wordpage")
		string(JOIN "\n" wordpage_readme_removing
			"With what installed it: apt remove wordpage for the Debian package,"
			"rpm -e wordpage for the RPM package, and for make install, make uninstall"
			"in the source folder, with the DESTDIR and PREFIX of the install.  The"
			"program keeps nothing anywhere else.")
		string(JOIN "\n" wordpage_readme_licence "in the file LICENSE beside"
			"this one (the copyright file in the Debian package, and"
			"/usr/share/licenses/wordpage/LICENSE in the RPM package).  The history of"
			"its releases is NEWS beside this one (changelog.gz in the Debian package).")
	endif()
	configure_file(${PROJECT_SOURCE_DIR}/packaging/readme.in ${output} @ONLY)
endfunction()
wordpage_user_readme(${PROJECT_BINARY_DIR}/README installed)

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
	wordpage_user_readme(${CPACK_WORDPAGE_ARCHIVE_README} archive)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	set(CPACK_GENERATOR DEB RPM)
else()
	set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_PACKAGE_NAME wordpage)
set(CPACK_PACKAGE_VENDOR ${wordpage_vendor})
set(wordpage_maintainer ${wordpage_Maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${wordpage_summary})
set(CPACK_PACKAGE_DESCRIPTION ${wordpage_description})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
# The source archive is make dist's: CMake offers a package_source target
# only where CPack's source configuration has its usual name, which it does
# not have here, and CPack run on it anyway makes nothing
# (cmake/cpack_options.cmake).
# One of the usual name that an older configure of the tree left goes.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig-not-offered.cmake)
file(REMOVE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_made.cmake)
set(CPACK_WORDPAGE_LICENCE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_WORDPAGE_NEWS ${PROJECT_SOURCE_DIR}/NEWS)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${wordpage_maintainer})
set(CPACK_DEBIAN_PACKAGE_SECTION ${wordpage_Section})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# CMake's RPM generator, 3.22's as 3.25's, does not read the generic
# description; rpmbuild finds the libraries the program needs by itself.
# Neither this package nor the recipe names a packager, who is whoever
# builds.
# The warnings rpmlint 2.4 leaves are explained in packaging/README.md.
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_PACKAGE_SUMMARY ${wordpage_rpm_summary})
set(CPACK_RPM_PACKAGE_LICENSE ${wordpage_rpm_licence})
set(CPACK_RPM_PACKAGE_GROUP ${wordpage_rpm_group})
# A package that may move /usr elsewhere is one rpmlint rightly objects to.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# The manual's directories belong to the system, and so does the folder of
# licences, which rpm keeps apart from the documentation.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
	/usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/wordpage/LICENSE")
# The defines at the head of the RPM build recipe, before its Name, are this
# package's too, so that it holds what the recipe's does, where it does.
# The build has already stripped the program and compressed the manual,
# which rpmbuild would otherwise do again with its own tools.
file(STRINGS packaging/wordpage.spec.in recipe)
set(CPACK_RPM_SPEC_MORE_DEFINE "")
foreach(line IN LISTS recipe)
	if(line MATCHES "^Name:")
		break()
	elseif(line MATCHES "^%global ")
		string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "${line}\n")
	endif()
endforeach()
string(APPEND CPACK_RPM_SPEC_MORE_DEFINE "%define __os_install_post %{nil}")
include(CPack)
