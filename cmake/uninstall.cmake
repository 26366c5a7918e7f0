# Removes what the last install of a build tree into one destination put in place, as it recorded it: run with cmake -DRECORDS=FOLDER [-DPREFIX=DIR] -P.

# FOLDER is the build tree's install-records, which holds a record for each
# DESTDIR and prefix installed into (cmake/install_record.cmake); the
# uninstall takes the one of DESTDIR and PREFIX alone.
# What an install with the default settings puts under its prefix, named
# where there is no record at all (make uninstall's test checks it against
# a real install).
set(default_files bin/wordpage share/man/man1/wordpage.1 share/doc/wordpage/LICENSE
	share/doc/wordpage/NEWS share/doc/wordpage/README)
if(NOT DEFINED PREFIX)
	set(PREFIX /usr/local)
endif()
set(destination "DESTDIR='$ENV{DESTDIR}' PREFIX='${PREFIX}'")

# A missing folder of records is not proof that nothing is installed: make
# clean removes it with the build tree.
if(NOT IS_DIRECTORY "${RECORDS}")
	list(TRANSFORM default_files PREPEND "$ENV{DESTDIR}${PREFIX}/")
	list(JOIN default_files "\n  " default_list)
	message(FATAL_ERROR "${RECORDS} does not exist, so what this build tree installed is not known, "
		"and nothing was removed.  make clean removes the records with the build tree, and a tree that "
		"was never installed has none.  An install with the default settings puts these in place:\n"
		"  ${default_list}\n"
		"Remove them by hand, or make install again from this tree and then make uninstall.")
endif()

string(MD5 name "$ENV{DESTDIR}\n${PREFIX}")
set(record "${RECORDS}/${name}.txt")
if(NOT EXISTS "${record}")
	# Nothing to remove is no failure, whatever else is installed: the
	# installs into other destinations whose files are still there, if
	# any, are named, with what removes each; a record whose files are all
	# gone, as a stage removed with its folder, records nothing installed.
	file(GLOB others "${RECORDS}/*.txt")
	set(installed "")
	foreach(other IN LISTS others)
		file(STRINGS "${other}" entries)
		list(GET entries 0 other_destdir)
		list(GET entries 1 other_prefix)
		string(REGEX REPLACE "^destdir=" "" other_destdir "${other_destdir}")
		string(REGEX REPLACE "^prefix=" "" other_prefix "${other_prefix}")
		list(FILTER entries INCLUDE REGEX "^file=")
		list(TRANSFORM entries REPLACE "^file=" "${other_destdir}")
		foreach(file IN LISTS entries)
			if(EXISTS "${file}" OR IS_SYMLINK "${file}")
				string(APPEND installed "\n  make uninstall DESTDIR='${other_destdir}' PREFIX='${other_prefix}'")
				break()
			endif()
		endforeach()
	endforeach()
	if(installed)
		message(STATUS "Nothing from this build tree is installed under ${destination}: nothing to "
			"remove there.  It is installed elsewhere; to remove each install, give its DESTDIR and "
			"PREFIX:${installed}")
	else()
		message(STATUS "Nothing from this build tree is installed: nothing to remove under ${destination}.")
	endif()
	return()
endif()

# A user who may not write the record, such as one who did not install as
# root, removes nothing, and is told so once.
execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${record}" RESULT_VARIABLE unwritable
	OUTPUT_QUIET ERROR_QUIET)
file(STRINGS "${record}" record_entries)
list(GET record_entries 1 prefix)
string(REGEX REPLACE "^prefix=" "" prefix "${prefix}")
if(unwritable)
	message(FATAL_ERROR "This user cannot write ${record}, the record of the install under "
		"${destination}, so nothing was removed.  Run the uninstall as the user who installed "
		"(sudo make uninstall, for an install as root into ${prefix}).")
endif()

# Every file is tried; one that cannot be removed stays in the record, and
# the reason is the system's, which file(REMOVE) does not give but a rename
# in the same folder, which needs the same permission, does.
set(destdir "$ENV{DESTDIR}")
set(kept "")
set(failures "")
set(made "")
foreach(entry IN LISTS record_entries)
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
	list(FILTER record_entries EXCLUDE REGEX "^file=")
	list(APPEND record_entries ${kept})
	list(JOIN record_entries "\n" record_entries)
	file(WRITE "${record}" "${record_entries}\n")
	message(FATAL_ERROR "These installed files could not be removed, and are still in place:"
		"${failures}\n"
		"Run the uninstall as the user who installed them (sudo make uninstall, for an install as root "
		"into ${prefix}); ${record} still lists them.")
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
file(REMOVE "${record}")
