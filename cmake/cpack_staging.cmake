# Run by CPack on the installed files before it packs them: the RPM package's licence, and the archives' README.

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
# rpm keeps a package's licence apart from its documentation, and the
# copyright file in Debian's format is for Debian alone, as is the
# changelog in Debian's form: the RPM package holds the release history as
# NEWS, where the one rpmbuild -ta makes has it (packaging/wordpage.spec.in).
if(CPACK_GENERATOR STREQUAL "RPM")
	file(REMOVE ${root}/share/doc/wordpage/copyright ${root}/share/doc/wordpage/changelog.gz)
	file(COPY ${CPACK_WORDPAGE_LICENCE} DESTINATION ${root}/share/licenses/wordpage
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
	file(COPY ${CPACK_WORDPAGE_NEWS} DESTINATION ${root}/share/doc/wordpage
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# An archive is unpacked by its user, who finds at the top of its folder a
# README for them, in place of an install's, and the licence.  On
# Windows both are .txt, with Windows' line ends, which any editor there
# opens.
if(CPACK_WORDPAGE_ARCHIVE_README)
	file(REMOVE ${root}/share/doc/wordpage/README ${root}/share/doc/wordpage/LICENSE)
	file(GLOB left ${root}/share/doc/wordpage/*)
	if(NOT left)
		file(REMOVE_RECURSE ${root}/share/doc)
	endif()
	file(READ ${CPACK_WORDPAGE_ARCHIVE_README} readme)
	file(READ ${CPACK_WORDPAGE_LICENCE} licence)
	set(suffix "")
	if(CPACK_GENERATOR STREQUAL "ZIP")
		set(suffix .txt)
		foreach(text IN ITEMS readme licence)
			string(REPLACE "\r\n" "\n" ${text} "${${text}}")
			string(REPLACE "\n" "\r\n" ${text} "${${text}}")
		endforeach()
	endif()
	file(WRITE ${root}/README${suffix} "${readme}")
	file(WRITE ${root}/LICENSE${suffix} "${licence}")
	file(CHMOD ${root}/README${suffix} ${root}/LICENSE${suffix}
		PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
