# Adds the directories an install creates to CMake's install manifest, so that an uninstall can remove them.

# CMake's manifest lists the files an install puts in place, but not the
# directories it makes for them; the first step of the install finds which
# of them are missing, before any is made.  Where the files of the last
# install of this build are still in place, the directories it made stay in
# the manifest while they lie on the way to a destination, since an install
# over it would otherwise leave them behind.  The root, or DESTDIR, is never
# the install's to remove.
# Like CMake's own entries, these leave out DESTDIR.  The install script
# runs under old policies unless told otherwise.
set(destinations ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
set(manifest ${CMAKE_BINARY_DIR}/install_manifest.txt)
string(CONFIGURE [[
	cmake_policy(PUSH)
	cmake_policy(VERSION 3.22)
	set(wordpage_made "")
	set(wordpage_paths "")
	foreach(destination IN ITEMS @destinations@)
		if(NOT IS_ABSOLUTE "${destination}")
			set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
		endif()
		while(NOT destination IN_LIST wordpage_paths AND NOT destination STREQUAL "/")
			list(APPEND wordpage_paths "${destination}")
			if(NOT EXISTS "$ENV{DESTDIR}${destination}")
				list(APPEND wordpage_made "${destination}")
			endif()
			get_filename_component(destination "${destination}" DIRECTORY)
		endwhile()
	endforeach()
	if(EXISTS "@manifest@")
		file(STRINGS "@manifest@" wordpage_listed)
		set(wordpage_in_place TRUE)
		set(wordpage_listed_directories "")
		foreach(listed IN LISTS wordpage_listed)
			if(IS_DIRECTORY "$ENV{DESTDIR}${listed}")
				list(APPEND wordpage_listed_directories "${listed}")
			elseif(NOT EXISTS "$ENV{DESTDIR}${listed}")
				set(wordpage_in_place FALSE)
			endif()
		endforeach()
		foreach(listed IN LISTS wordpage_listed_directories)
			if(wordpage_in_place AND listed IN_LIST wordpage_paths)
				list(APPEND wordpage_made "${listed}")
			endif()
		endforeach()
	endif()
	list(APPEND CMAKE_INSTALL_MANIFEST_FILES ${wordpage_made})
	cmake_policy(POP)
]] record_made_directories @ONLY)
install(CODE "${record_made_directories}")
