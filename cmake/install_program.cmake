# Installs the program, stripped on request, into folders that may be relative to the prefix or absolute.
include(GNUInstallDirs)
# Directories get the usual modes, not the wider ones a umask such as 002
# would leave them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# An install into a folder the user cannot write stops before it puts
# anything in place, saying how to install: as root, or under a prefix of
# the user's own.  Each folder is tried where the install would first write,
# in itself or in the nearest one above it that is there, by making a file
# and removing it.
set(destinations ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DOCDIR})
if(NOT WIN32)
	list(APPEND destinations ${CMAKE_INSTALL_MANDIR}/man1)
endif()
string(CONFIGURE [[
	foreach(wordpage_folder IN ITEMS @destinations@)
		if(NOT IS_ABSOLUTE "${wordpage_folder}")
			set(wordpage_folder "${CMAKE_INSTALL_PREFIX}/${wordpage_folder}")
		endif()
		set(wordpage_folder "$ENV{DESTDIR}${wordpage_folder}")
		while(NOT EXISTS "${wordpage_folder}" AND NOT wordpage_folder STREQUAL "")
			get_filename_component(wordpage_folder "${wordpage_folder}" DIRECTORY)
		endwhile()
		if(wordpage_folder STREQUAL "")
			set(wordpage_folder .)
		endif()
		set(wordpage_probe "${wordpage_folder}/.wordpage-install-probe")
		execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${wordpage_probe}"
			RESULT_VARIABLE wordpage_cannot_write OUTPUT_QUIET ERROR_QUIET)
		if(wordpage_cannot_write)
			message(FATAL_ERROR "The install cannot write in ${wordpage_folder}: install as root "
				"(sudo make install), or into a folder of your own (make install PREFIX=$HOME/.local, "
				"or cmake --install with --prefix $HOME/.local).")
		endif()
		file(REMOVE "${wordpage_probe}")
	endforeach()
]] check_writable @ONLY)
install(CODE "${check_writable}")

include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)
install(TARGETS wordpage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install must fail where the strip fails, rather than leave the
# program unstripped: CMake's own strip step ignores its result.
if(CMAKE_STRIP)
	string(CONFIGURE [[
		if(CMAKE_INSTALL_DO_STRIP)
			set(wordpage_program "@CMAKE_INSTALL_BINDIR@/$<TARGET_FILE_NAME:wordpage>")
			if(NOT IS_ABSOLUTE "${wordpage_program}")
				set(wordpage_program "${CMAKE_INSTALL_PREFIX}/${wordpage_program}")
			endif()
			execute_process(COMMAND "@CMAKE_STRIP@" "$ENV{DESTDIR}${wordpage_program}"
				RESULT_VARIABLE wordpage_stripped)
			if(NOT wordpage_stripped EQUAL 0)
				message(FATAL_ERROR "@CMAKE_STRIP@ could not strip the program")
			endif()
		endif()
	]] strip_program @ONLY)
	install(CODE "${strip_program}")
endif()
