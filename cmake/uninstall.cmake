# Removes what the last install of a build tree put in place, as it recorded it: run with cmake -DRECORD=FILE [-DPREFIX=DIR] -P.

# What an install with the default settings puts under its prefix, named
# where the record is missing (make uninstall's test checks it against a
# real install).
set(default_files bin/wordpage share/man/man1/wordpage.1 share/doc/wordpage/LICENSE
	share/doc/wordpage/README.md)
if(NOT DEFINED PREFIX)
	set(PREFIX /usr/local)
endif()

# A missing record is not proof that nothing is installed: make clean
# removes it with the build tree.
if(NOT EXISTS "${RECORD}")
	list(TRANSFORM default_files PREPEND "$ENV{DESTDIR}${PREFIX}/")
	list(JOIN default_files "\n  " default_list)
	message(FATAL_ERROR "${RECORD} does not exist, so what this build tree installed is not known, "
		"and nothing was removed.  make clean removes the record with the build tree, and a tree that "
		"was never installed has none.  An install with the default settings puts these in place:\n"
		"  ${default_list}\n"
		"Remove them by hand, or make install again from this tree and then make uninstall.")
endif()

# Only the install's own DESTDIR finds its files: under any other, the same
# names are someone else's.
file(STRINGS "${RECORD}" record)
list(GET record 0 destdir)
string(REGEX REPLACE "^destdir=" "" destdir "${destdir}")
list(GET record 1 prefix)
string(REGEX REPLACE "^prefix=" "" prefix "${prefix}")
if(NOT destdir STREQUAL "$ENV{DESTDIR}")
	message(FATAL_ERROR "The last install from this build was into DESTDIR='${destdir}', "
		"not '$ENV{DESTDIR}': nothing removed.  Give DESTDIR='${destdir}' to remove it.")
endif()

# Every file is tried; one that cannot be removed stays in the record, and
# the reason is the system's, which file(REMOVE) does not give but a rename
# in the same folder, which needs the same permission, does.
set(kept "")
set(failures "")
foreach(entry IN LISTS record)
	if(entry MATCHES "^file=(.*)")
		set(file "${destdir}${CMAKE_MATCH_1}")
		if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
			message(STATUS "Gone already: ${file}")
			continue()
		endif()
		file(REMOVE "${file}")
		if(EXISTS "${file}" OR IS_SYMLINK "${file}")
			file(RENAME "${file}" "${file}.uninstalling" RESULT why)
			if(why STREQUAL "0")
				file(RENAME "${file}.uninstalling" "${file}")
				set(why "the system gave no reason")
			endif()
			list(APPEND kept "${entry}")
			string(APPEND failures "\n  ${file}: ${why}")
		else()
			message(STATUS "Removed: ${file}")
		endif()
	elseif(entry MATCHES "^made=(.*)")
		list(APPEND made "${destdir}${CMAKE_MATCH_1}")
	endif()
endforeach()

if(failures)
	# The record keeps where the install went, every directory it made and
	# the files still there, so that the right user's uninstall ends the job.
	# Said first: a user who cannot remove the files may not write the record
	# either, which then stays as it was, listing them all the same.
	message(SEND_ERROR "These installed files could not be removed, and are still in place:"
		"${failures}\n"
		"Run the uninstall as the user who installed them (sudo make uninstall, for an install as root "
		"into ${prefix}); ${RECORD} still lists them.")
	list(FILTER record EXCLUDE REGEX "^file=")
	list(APPEND record ${kept})
	list(JOIN record "\n" record)
	file(WRITE "${RECORD}" "${record}\n")
	return()
endif()

# A directory sorts after the one that holds it, so the reverse order
# empties each before its parent; one that holds anything else stays.
list(SORT made)
list(REVERSE made)
foreach(directory IN LISTS made)
	file(GLOB left LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
	if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}" AND NOT left)
		file(REMOVE_RECURSE "${directory}")
		if(IS_DIRECTORY "${directory}")
			message(STATUS "Left in place, as it could not be removed: ${directory}")
		else()
			message(STATUS "Removed: ${directory}")
		endif()
	endif()
endforeach()
file(REMOVE "${RECORD}")
