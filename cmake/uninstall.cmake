# Removes what the last install of a build tree put in place, as it recorded it: run with cmake -DRECORD=FILE -P.

# Only the install's own DESTDIR finds its files: under any other, the same
# names are someone else's.
if(NOT EXISTS "${RECORD}")
	message(FATAL_ERROR "${RECORD} does not exist: nothing is installed from this build")
endif()
file(STRINGS "${RECORD}" record)
list(GET record 0 destdir)
string(REGEX REPLACE "^destdir=" "" destdir "${destdir}")
if(NOT destdir STREQUAL "$ENV{DESTDIR}")
	message(FATAL_ERROR "The last install from this build was into DESTDIR='${destdir}', "
		"not '$ENV{DESTDIR}': nothing removed.  Give DESTDIR='${destdir}' to remove it.")
endif()
foreach(entry IN LISTS record)
	if(entry MATCHES "^file=(.*)")
		set(file "${destdir}${CMAKE_MATCH_1}")
		message(STATUS "Removing: ${file}")
		file(REMOVE "${file}")
	elseif(entry MATCHES "^made=(.*)")
		list(APPEND made "${destdir}${CMAKE_MATCH_1}")
	endif()
endforeach()
# A directory sorts after the one that holds it, so the reverse order
# empties each before its parent; one that holds anything else stays.
list(SORT made)
list(REVERSE made)
foreach(directory IN LISTS made)
	file(GLOB left LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
	if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}" AND NOT left)
		message(STATUS "Removing: ${directory}")
		file(REMOVE_RECURSE "${directory}")
	endif()
endforeach()
file(REMOVE "${RECORD}")
