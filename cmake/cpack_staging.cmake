# Run by CPack on the installed files before it packs them: the RPM package's licence.

# rpm keeps a package's licence apart from its documentation, and the
# copyright file in Debian's format is for Debian alone.
if(CPACK_GENERATOR STREQUAL "RPM")
	set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
	file(REMOVE ${root}/share/doc/wordpage/copyright)
	file(COPY ${CPACK_WORDPAGE_LICENCE} DESTINATION ${root}/share/licenses/wordpage
		FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
