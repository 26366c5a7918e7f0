# Records where an install went, what it put there and which directories it made, for the uninstall.

# CMake's manifest lists the files an install puts in place, without
# DESTDIR, and not the directories it makes for them.  Each destination, a
# DESTDIR and a prefix, has a record of its own in the build tree's folder
# install-records, so that an install into a stage never takes the place of
# the record of a real one: the record names the DESTDIR and the prefix,
# the files, and the directories that were missing before the first
# install there, found before any is made.  An install into the same place
# again keeps the directories the last one made, which it would otherwise
# take for the system's.  Neither the root nor DESTDIR is ever the
# install's.  The record's name is a digest of its destination, which
# cmake/uninstall.cmake computes the same way.
set(wordpage_install_records ${CMAKE_BINARY_DIR}/install-records)
set(destinations ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DOCDIR})
if(NOT WIN32)
	list(APPEND destinations ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# The install script runs under old policies unless told otherwise.
string(CONFIGURE [[
	cmake_policy(PUSH)
	cmake_policy(VERSION 3.22)
	set(wordpage_where "destdir=$ENV{DESTDIR}" "prefix=${CMAKE_INSTALL_PREFIX}")
	string(MD5 wordpage_record_name "$ENV{DESTDIR}\n${CMAKE_INSTALL_PREFIX}")
	set(wordpage_record "@wordpage_install_records@/${wordpage_record_name}.txt")
	set(wordpage_made "")
	if(EXISTS "${wordpage_record}")
		file(STRINGS "${wordpage_record}" wordpage_last)
		list(FILTER wordpage_last INCLUDE REGEX "^made=")
		list(TRANSFORM wordpage_last REPLACE "^made=" "")
		set(wordpage_made ${wordpage_last})
	endif()
	foreach(destination IN ITEMS @destinations@)
		if(NOT IS_ABSOLUTE "${destination}")
			set(destination "${CMAKE_INSTALL_PREFIX}/${destination}")
		endif()
		while(NOT EXISTS "$ENV{DESTDIR}${destination}" AND NOT destination STREQUAL "/")
			list(APPEND wordpage_made "${destination}")
			get_filename_component(destination "${destination}" DIRECTORY)
		endwhile()
	endforeach()
	list(REMOVE_DUPLICATES wordpage_made)
	cmake_policy(POP)
]] find_made_directories @ONLY)
install(CODE "${find_made_directories}")

# Called after the last install rule, when the manifest holds every file.
function(wordpage_write_install_record)
	string(CONFIGURE [[
		set(wordpage_entries_of_record ${wordpage_where})
		foreach(wordpage_kind IN ITEMS made file)
			set(wordpage_entries ${wordpage_made})
			if(wordpage_kind STREQUAL "file")
				set(wordpage_entries ${CMAKE_INSTALL_MANIFEST_FILES})
			endif()
			list(TRANSFORM wordpage_entries PREPEND "${wordpage_kind}=")
			list(APPEND wordpage_entries_of_record ${wordpage_entries})
		endforeach()
		list(JOIN wordpage_entries_of_record "\n" wordpage_entries_of_record)
		file(WRITE "${wordpage_record}" "${wordpage_entries_of_record}\n")
	]] write_record @ONLY)
	install(CODE "${write_record}")
endfunction()
