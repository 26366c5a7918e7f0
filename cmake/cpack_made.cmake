# Run by CPack after it makes each package: the names of the files it made, for the release.

# CPack names the files where it made them, and then moves them to the
# package directory.
set(names "")
foreach(file IN LISTS CPACK_PACKAGE_FILES)
	get_filename_component(name ${file} NAME)
	string(APPEND names "${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/package-files-${CPACK_GENERATOR}.txt ${names})
