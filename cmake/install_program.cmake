# Installs the program, stripped on request, and opens the record that the uninstall reads.
include(GNUInstallDirs)
# Directories get the usual modes, not the wider ones a umask such as 002
# would leave them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)
install(TARGETS wordpage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install must fail where the strip fails, rather than leave the
# program unstripped: CMake's own strip step ignores its result.
if(CMAKE_STRIP)
	install(CODE "
		if(CMAKE_INSTALL_DO_STRIP)
			execute_process(COMMAND \"${CMAKE_STRIP}\"
				\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:wordpage>\"
				RESULT_VARIABLE stripped)
			if(NOT stripped EQUAL 0)
				message(FATAL_ERROR \"${CMAKE_STRIP} could not strip the program\")
			endif()
		endif()")
endif()
