# Fails when a source file of a layer reaches a header by a relative path that climbs out of its
# folder ("../"): such an include bypasses the layer's include root. Run by the build for each
# layer; FILES names a file that lists the layer's sources, STAMP the file written on success.
file(STRINGS "${FILES}" sources)
set(found)
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND found "${source}: ${line}")
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "An include climbs out of its folder; include by the layer's root instead:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
