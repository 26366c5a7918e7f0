# Removes what an install put in place, as its manifest lists it: run with cmake -DMANIFEST=FILE -P.

# The manifest leaves out DESTDIR, which the uninstall takes from the same
# variable as the install did.

if(NOT EXISTS "${MANIFEST}")
	message(FATAL_ERROR "${MANIFEST} does not exist: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" listed)
set(directories "")
foreach(entry IN LISTS listed)
	set(entry "$ENV{DESTDIR}${entry}")
	if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
		list(APPEND directories "${entry}")
	elseif(EXISTS "${entry}" OR IS_SYMLINK "${entry}")
		message(STATUS "Removing: ${entry}")
		file(REMOVE "${entry}")
	else()
		message(STATUS "Already gone: ${entry}")
	endif()
endforeach()

# A directory comes after the directory that holds it in sorted order, so
# the reverse order empties each before its parent.  A directory the
# install made, but that now holds other files too, stays.
list(SORT directories)
list(REVERSE directories)
foreach(directory IN LISTS directories)
	file(GLOB left LIST_DIRECTORIES true "${directory}/*")
	if(left)
		message(STATUS "Keeping: ${directory}, which holds other files")
	else()
		message(STATUS "Removing: ${directory}")
		file(REMOVE_RECURSE "${directory}")
	endif()
endforeach()
